// Shared pieces of the image export tests: pictures built as cDib values,
// a scratch folder, the Pillow decoder script, byte sinks and the ways to
// make a device run full.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <gif_lib.h>
#include <functional>
#include <filesystem>
#include <string>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "graphio/exportsink.h"
#include "support/file_faults.h"
#include "wintk/dib.h"

namespace imgtest {

// Builds 24-bit pictures in memory, reads exported files back through Pillow and giflib, and
// provides outputs that stop taking data. A test makes a cDib, hands it to the code under test and
// compares the decoded result with the picture, both counted from the top row. Colours travel as
// sRgb in red, green, blue order, while the cDib rows hold blue first. Scratch folders are emptied
// by their destructors, so the folder object has to outlive the use of its files.
struct sRgb {
    std::uint8_t r, g, b;
    bool operator==(const sRgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// A 24-bit picture whose pixel (x, y from the top) is fn(x, y). The row
// padding is filled with a marker so that writers that copy it are seen.
inline cDib MakeDib24(int nWidth, int nHeight, const std::function<sRgb(int, int)>& fn)
{
    cDib dib;
    dib.nWidth = nWidth;
    dib.nHeight = nHeight;
    dib.nBitCount = 24;
    // Stride() is asked only after width and depth are set. A row of 7 pixels uses 21 bytes, and
    // what the stride adds keeps the marker.
    dib.aBits.assign((std::size_t)dib.Stride() * nHeight, 0xA5);
    for (int y = 0; y < nHeight; ++y) {
        std::uint8_t* p = dib.RowFromTop(y);
        for (int x = 0; x < nWidth; ++x) {
            sRgb c = fn(x, y);
            p[3 * x] = c.b;
            p[3 * x + 1] = c.g;
            p[3 * x + 2] = c.r;
        }
    }
    return dib;
}

// Undoes the byte order of MakeDib24. Valid only at 24 bits, so a test that reduces a picture has
// to read from a copy kept from before.
inline sRgb PixelOf24(const cDib& dib, int x, int y)
{
    const std::uint8_t* p = dib.RowFromTop(y) + 3 * x;
    return sRgb{p[2], p[1], p[0]};
}

// A file that cannot be opened gives the same empty result as an empty file.
inline std::vector<std::uint8_t> ReadWholeFile(const std::string& sPath)
{
    std::vector<std::uint8_t> a;
    std::FILE* f = std::fopen(sPath.c_str(), "rb");
    if (!f) return a;
    std::uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) a.insert(a.end(), buf, buf + n);
    std::fclose(f);
    return a;
}

// A failed ASSERT leaves only this function, and the calling test runs on with the failure
// recorded.
inline void WriteWholeFile(const std::string& sPath, const std::string& sText)
{
    std::FILE* f = std::fopen(sPath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(sText.data(), 1, sText.size(), f), sText.size());
    // Buffered bytes may reach the file only here, so a write error can first show up in fclose.
    ASSERT_EQ(std::fclose(f), 0);
}

inline std::uint32_t Le32(const std::vector<std::uint8_t>& a, std::size_t n)
{
    // The top byte is widened to unsigned first, because 0x80 or more shifted by 24 does not fit
    // an int. The caller ensures that n + 3 is inside the vector.
    return a[n] | (a[n + 1] << 8) | (a[n + 2] << 16) | ((std::uint32_t)a[n + 3] << 24);
}
inline std::uint16_t Le16(const std::vector<std::uint8_t>& a, std::size_t n)
{
    return (std::uint16_t)(a[n] | (a[n + 1] << 8));
}

// A fresh folder per test, removed with what it holds.
class cScratchDir {
public:
    cScratchDir()
    {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "vantel-img-XXXXXX").string();
        // mkdtemp replaces the X characters in place. If it fails, m_sDir stays empty, which the
        // destructor and cReadOnlyFolder::Lock() read as having no folder.
        if (mkdtemp(sTemplate.data())) m_sDir = sTemplate;
    }
    ~cScratchDir()
    {
        if (m_sDir.empty()) return;
        // unlink removes files but not subfolders, and rmdir needs an empty folder, so a subfolder
        // has to be gone by now.
        for (const std::string& s : Names()) unlink((m_sDir + "/" + s).c_str());
        rmdir(m_sDir.c_str());
    }
    std::string Path(const char* szName) const { return m_sDir + "/" + szName; }
    const std::string& Dir() const { return m_sDir; }
    // Names come in readdir order, unsorted, and include subfolders. A folder that cannot be
    // opened gives an empty list.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> a;
        if (DIR* d = opendir(m_sDir.c_str())) {
            while (dirent* e = readdir(d))
                if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) a.push_back(e->d_name);
            closedir(d);
        }
        return a;
    }

private:
    std::string m_sDir;
};

// What Pillow made of a file.
struct sDecoded {
    int nStatus = -1;           // 0 decoded, 2 rejected, 3 no Pillow
    std::string sFormat, sMode, sVersion;
    int nWidth = 0, nHeight = 0;
    std::vector<std::uint8_t> aData;   // top row first, no padding
};

inline sDecoded DecodeWithPillow(const std::string& sPath, const char* szKind)
{
    sDecoded d;
    const char* szPython = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    std::string sCmd = std::string(szPython) + " '" VANTEL_SOURCE_DIR "/tests/graphio/decode_image.py' '" + sPath +
                       "' " + szKind;
    std::FILE* p = popen(sCmd.c_str(), "r");
    if (!p) return d;
    std::vector<std::uint8_t> a;
    std::uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) a.insert(a.end(), buf, buf + n);
    // The pipe is read to its end before this wait, otherwise a script with more output than the
    // pipe holds could not finish. The result is a wait status, so the exit code has to be
    // unpacked from it.
    int nRc = pclose(p);
    d.nStatus = WIFEXITED(nRc) ? WEXITSTATUS(nRc) : -1;
    if (d.nStatus != 0) return d;
    // Only the first newline ends the header; later bytes of value 10 are pixel data.
    auto itEnd = std::find(a.begin(), a.end(), (std::uint8_t)'\n');
    std::string sHead(a.begin(), itEnd);
    char szFormat[16], szMode[16], szVersion[16];
    if (std::sscanf(sHead.c_str(), "%15s %15s %d %d %15s", szFormat, szMode, &d.nWidth, &d.nHeight, szVersion) != 5) {
        d.nStatus = -1;
        return d;
    }
    d.sFormat = szFormat;
    d.sMode = szMode;
    d.sVersion = szVersion;
    if (itEnd != a.end()) d.aData.assign(itEnd + 1, a.end());
    return d;
}

// A macro because GTEST_SKIP and ASSERT_EQ return from the function they stand in, and var must
// stay visible to the lines after it. Used inside a helper, it ends that helper and not the test
// body.
#define IMGTEST_DECODE_OR_SKIP(var, path, kind)                                    \
    imgtest::sDecoded var = imgtest::DecodeWithPillow(path, kind);                 \
    if (var.nStatus == 3) GTEST_SKIP() << "Pillow (python3-pil) is not installed"; \
    ASSERT_EQ(var.nStatus, 0) << "Pillow could not decode " << (path)

class cMemorySink : public cByteSink {
public:
    unsigned Write(const void* pData, std::size_t nBytes) override
    {
        const std::uint8_t* p = (const std::uint8_t*)pData;
        m_a.insert(m_a.end(), p, p + nBytes);
        return 1;
    }
    std::vector<std::uint8_t> m_a;
};

// Takes nRoom bytes, then refuses everything.
class cFullSink : public cByteSink {
public:
    explicit cFullSink(std::size_t nRoom) : m_nRoom(nRoom) {}
    unsigned Write(const void* pData, std::size_t nBytes) override
    {
        // A write is taken whole or not at all, and one refusal is final. With room for 10 bytes,
        // a write of 6 passes, one of 5 is refused, and a following one of 1 is refused too
        // although 4 bytes are left.
        if (m_bFull || nBytes > m_nRoom) {
            m_bFull = true;
            return 0;
        }
        m_nRoom -= nBytes;
        return 1;
    }
    bool m_bFull = false;

private:
    std::size_t m_nRoom;
};

// A scratch folder that stops taking new files once Lock() ran: bound
// read-only over itself when this process may mount (root writes through
// any folder mode), else by its mode. Lock() is false when neither works.
class cReadOnlyFolder {
public:
    bool Lock()
    {
        if (m_dir.Dir().empty()) return false;
        const char* sz = m_dir.Dir().c_str();
        if (geteuid() == 0 && mount(sz, sz, nullptr, MS_BIND, nullptr) == 0) {
            // Noted before the remount, so that the destructor also unmounts when the next step
            // fails.
            m_bBound = true;
            // The kernel ignores the read-only flag on the first bind, so it takes a second call.
            if (mount(nullptr, sz, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return false;
        } else if (chmod(sz, 0555) != 0) {
            return false;
        }
        // Asks for the real effect: root whose mount failed gets through the chmod branch but can
        // still write, and then the answer is false.
        return access(sz, W_OK) != 0;
    }
    ~cReadOnlyFolder()
    {
        // Runs before m_dir is destroyed, which needs a writable folder to delete its files. The
        // unmount comes first because the mode cannot be changed through a read-only mount.
        if (m_bBound) umount(m_dir.Dir().c_str());
        if (!m_dir.Dir().empty()) chmod(m_dir.Dir().c_str(), 0755);
    }
    const cScratchDir& Dir() const { return m_dir; }

private:
    cScratchDir m_dir;
    bool m_bBound = false;
};

// What giflib made of a GIF file held in memory.
struct sGifDecoded {
    bool bOk = false;
    int nError = 0;
    int nScreenWidth = 0, nScreenHeight = 0, nImages = 0;
    int nWidth = 0, nHeight = 0;
    std::vector<sRgb> aPalette;            // the global colour table
    std::vector<std::uint8_t> aIndex;      // top row first
};

inline sGifDecoded DecodeWithGiflib(const std::vector<std::uint8_t>& aFile)
{
    struct sSource {
        const std::vector<std::uint8_t>* pFile;
        std::size_t nPos;
    } src{&aFile, 0};
    InputFunc fnRead = [](GifFileType* pGif, GifByteType* pBuf, int nWanted) -> int {
        sSource* s = (sSource*)pGif->UserData;
        // nPos never passes the size, so the difference cannot wrap. At the end of the data giflib
        // gets a short count and reports the error itself.
        std::size_t n = std::min((std::size_t)nWanted, s->pFile->size() - s->nPos);
        std::memcpy(pBuf, s->pFile->data() + s->nPos, n);
        s->nPos += n;
        return (int)n;
    };
    sGifDecoded d;
    GifFileType* pGif = DGifOpen(&src, fnRead, &d.nError);
    if (!pGif) return d;
    if (DGifSlurp(pGif) == GIF_OK && pGif->ImageCount >= 1) {
        d.bOk = true;
        d.nScreenWidth = pGif->SWidth;
        d.nScreenHeight = pGif->SHeight;
        d.nImages = pGif->ImageCount;
        const SavedImage& im = pGif->SavedImages[0];
        d.nWidth = im.ImageDesc.Width;
        d.nHeight = im.ImageDesc.Height;
        // Copied out because DGifCloseFile frees the raster, which has one byte per pixel and no
        // row padding.
        d.aIndex.assign(im.RasterBits, im.RasterBits + (std::size_t)d.nWidth * d.nHeight);
        // A file without a global colour table leaves aPalette empty.
        if (pGif->SColorMap)
            for (int i = 0; i < pGif->SColorMap->ColorCount; ++i) {
                const GifColorType& c = pGif->SColorMap->Colors[i];
                d.aPalette.push_back(sRgb{c.Red, c.Green, c.Blue});
            }
    } else {
        d.nError = pGif->Error;
    }
    // A separate variable keeps the close from overwriting the decoding error in nError.
    int nCloseError = 0;
    DGifCloseFile(pGif, &nCloseError);
    return d;
}

}  // namespace imgtest
