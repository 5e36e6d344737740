// Whole files as bytes in a string: fixtures a test writes and files the
// system wrote.
#pragma once
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The file's bytes; "" when it cannot be read.
inline std::string ReadFileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteFileText(const std::filesystem::path& path, const std::string& sText)
{
    std::ofstream out(path, std::ios::binary);
    out << sText;
}
