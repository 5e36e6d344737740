// Help > Examples: the example programs, each loaded as Open loads a file.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "calcwin/calc_menu.h"
#include "calcwin/examples.h"
#include "engine/vantel.h"
#include "wintk/menu.h"
#include "wintk/textcopy.h"

// Nothing is cached: each call reads the folders again.
std::vector<std::string> ExampleProgramPaths()
{
    std::vector<std::string> aPaths;
    const QString sBin = QCoreApplication::applicationDirPath();
    for (const QString& sFolder : {sBin + "/examples", sBin + "/../share/vantel/examples"}) {
        QDir dir(sFolder);
        if (!dir.exists()) continue;
        const QStringList aNames = dir.entryList({"*.txt"}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& sName : aNames) aPaths.push_back(QFileInfo(dir, sName).absoluteFilePath().toStdString());
        // The first folder that yields a file wins. A folder that exists but holds no readable
        // .txt file does not end the search.
        if (!aPaths.empty()) break;
    }
    return aPaths;
}

void AppendExamplesMenu(cMenu* pHelp)
{
    const std::vector<std::string> aPaths = ExampleProgramPaths();
    if (aPaths.empty()) return;
    cMenu* pExamples = pHelp->AppendPopup("&Examples");
    if (!pExamples) return;
    unsigned nId = CMD_EXAMPLE_FIRST;
    for (const std::string& sPath : aPaths) {
        // Ids 620 to 699 leave room for 80 examples; further files get no item.
        if (nId > CMD_EXAMPLE_LAST) break;
        // The file name is the example's name (an & would make a mnemonic).
        QString sName = QFileInfo(QString::fromStdString(sPath)).fileName().replace("&", "&&");
        pExamples->AppendItem(nId++, sName.toUtf8().constData());
    }
}

unsigned cVantel::OpenExample(unsigned nIndex)
{
    // nIndex counts from 0 in the same sorted order that filled the menu.
    const std::vector<std::string> aPaths = ExampleProgramPaths();
    // A path as long as the buffer is refused too, since the closing zero needs a byte.
    if (nIndex >= aPaths.size() || aPaths[nIndex].size() >= sizeof m_szFileName) return 0;
    // Asked before m_szFileName is overwritten, so Cancel leaves the current name as it was.
    if (m_bModified && AskSaveChanges() == IDCANCEL) return 0;
    CopyCut(m_szFileName, sizeof m_szFileName, aPaths[nIndex].c_str());
    return OpenNamedProgram();
}
