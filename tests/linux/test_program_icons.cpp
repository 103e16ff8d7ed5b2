// A program's icon on Linux is the icon of the installed desktop entry that starts it; a
// document stays without one.
#include "platform/linux/file_facts_linux.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <QTest>

using kb::LinuxFileFacts;

namespace {

// Creates the missing parent folders first, since opening a file does not. A QVERIFY that fails in
// here marks the test as failed but returns only from this helper, so the caller carries on.
void writeFile(const QString& path, const QByteArray& bytes, bool executable = false) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    // The execute bit is what sets bin/prog and bin/other apart from bin/document.txt.
    if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner);
}

// Fills the whole picture with one colour, so that a single pixel is enough to tell later which
// icon was found.
void savePicture(const QString& path, QColor colour) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(colour);
    QVERIFY(image.save(path));
}

} // namespace

class TestProgramIcons : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // PATH as it was before initTestCase() changed it, for cleanupTestCase() to put back.
    QByteArray oldPath;

    QString at(const QString& relative) const { return dir.filePath(relative); }

private slots:
    void initTestCase() {
        // An icon theme of the test's own: kbtest-red and kbtest-blue.
        const QString theme = at("icons/kbtest");
        writeFile(theme + "/index.theme",
                  "[Icon Theme]\nName=kbtest\nDirectories=32x32/apps\n\n[32x32/apps]\nSize=32\n");
        savePicture(theme + "/32x32/apps/kbtest-red.png", Qt::red);
        savePicture(theme + "/32x32/apps/kbtest-blue.png", Qt::blue);
        // This replaces the search list instead of adding to it, which keeps the themes installed
        // on the machine out of the lookup.
        QIcon::setThemeSearchPaths({at("icons")});
        QIcon::setThemeName(QStringLiteral("kbtest"));
        writeFile(at("bin/prog"), "#!/bin/sh\n", true);
        writeFile(at("bin/other"), "#!/bin/sh\n", true);
        writeFile(at("bin/document.txt"), "text\n");
        QFile::link(at("bin/prog"), at("bin/prog-link"));
        oldPath = qgetenv("PATH");
        // The test's folder goes in front, so a bare "prog" means this one even where the machine
        // has a program of that name.
        qputenv("PATH", QFile::encodeName(at("bin")) + ':' + oldPath);
        // The user's entries before the system's, as the desktop ranks them.
        qputenv("XDG_DATA_HOME", QFile::encodeName(at("user")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(at("system")));
    }
    void cleanupTestCase() { qputenv("PATH", oldPath); }

    // Runs after each row. Entries left behind would take part in the next row's search; the
    // programs and icons are shared and stay.
    void cleanup() {
        QDir(at("user/applications")).removeRecursively();
        QDir(at("system/applications")).removeRecursively();
    }

    // Entries as "folder/file" and their text (@ stands for the test's folder), the file the
    // item names, and the colour of the icon it gets (none: no icon).
    void iconOfTheEntryThatStartsIt_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QColor>("colour");
        const QString red = "Type=Application\nIcon=kbtest-red\n";
        // A default QColor is invalid, which the test reads as "expect no icon".
        const QColor none;
        QTest::newRow("Exec names its path")
            << QStringList{"system/a.desktop", "Exec=@/bin/prog --new %U\n" + red} << "bin/prog"
            << QColor(Qt::red);
        QTest::newRow("Exec names it by PATH")
            << QStringList{"system/a.desktop", "Exec=prog\n" + red} << "bin/prog"
            << QColor(Qt::red);
        QTest::newRow("indented, quoted, with spaces around =")
            << QStringList{"system/a.desktop", "  Exec = \"@/bin/prog\" %U\r\n" + red} << "bin/prog"
            << QColor(Qt::red);
        // Exec starts sh here, so only TryExec can tie the entry to prog.
        QTest::newRow("TryExec names it")
            << QStringList{"system/a.desktop", "TryExec=prog\nExec=sh -c prog\n" + red}
            << "bin/prog" << QColor(Qt::red);
        QTest::newRow("a link to it is it")
            << QStringList{"system/a.desktop", "Exec=prog-link\n" + red} << "bin/prog"
            << QColor(Qt::red);
        QTest::newRow("in a subfolder") << QStringList{"system/kde/a.desktop", "Exec=prog\n" + red}
                                        << "bin/prog" << QColor(Qt::red);
        QTest::newRow("an icon no theme holds is passed over")
            << QStringList{"system/a.desktop", "Type=Application\nExec=prog\nIcon=kbtest-none\n",
                           "system/b.desktop", "Type=Application\nExec=prog\nIcon=kbtest-blue\n"}
            << "bin/prog" << QColor(Qt::blue);
        // By file name z.desktop comes after a.desktop, so blue can only win through the rank of
        // the folders.
        QTest::newRow("the user's entry first")
            << QStringList{"system/a.desktop", "Exec=prog\n" + red, "user/z.desktop",
                           "Type=Application\nExec=prog\nIcon=kbtest-blue\n"}
            << "bin/prog" << QColor(Qt::blue);
        // Both files are called a.desktop. The system's entry would give red by itself, and the
        // user's one of the same name has to suppress it.
        QTest::newRow("the user's hidden entry hides the system's")
            << QStringList{"system/a.desktop", "Exec=prog\n" + red, "user/a.desktop",
                           "Hidden=true\n" + red}
            << "bin/prog" << none;
        QTest::newRow("another program's entry")
            << QStringList{"system/a.desktop", "Exec=other\n" + red} << "bin/prog" << none;
        QTest::newRow("not an application")
            << QStringList{"system/a.desktop", "Type=Link\nExec=prog\nIcon=kbtest-red\n"}
            << "bin/prog" << none;
        QTest::newRow("a document named by an entry stays empty")
            << QStringList{"system/a.desktop", "Exec=@/bin/document.txt\n" + red}
            << "bin/document.txt" << none;
        // Folders normally carry execute bits too, so that permission alone must not make an item
        // a program.
        QTest::newRow("a folder stays empty")
            << QStringList{"system/a.desktop", "Exec=@/bin\n" + red} << "bin" << none;
    }
    void iconOfTheEntryThatStartsIt() {
        QFETCH(QStringList, entries);
        QFETCH(QString, item);
        QFETCH(QColor, colour);
        // Entries come in pairs, the name at i and its text at i + 1. "system/kde/a.desktop" is
        // written to system/applications/kde/a.desktop.
        for (qsizetype i = 0; i + 1 < entries.size(); i += 2) {
            QString folder = entries[i].section('/', 0, 0) + "/applications/";
            QString text = "[Desktop Entry]\nName=N\n" + entries[i + 1];
            // The temporary folder has a new name on each run, so the rows can't spell out its
            // path.
            text.replace('@', dir.path());
            writeFile(at(folder + entries[i].section('/', 1)), text.toUtf8());
        }
        const QImage icon = LinuxFileFacts().extractIcon(at(item));
        if (!colour.isValid()) {
            QVERIFY(icon.isNull());
            return;
        }
        QCOMPARE(icon.size(), QSize(32, 32));
        // pixel() and rgb() both include alpha, so red must come back as opaque 0xffff0000; a
        // see-through or blended centre fails.
        QCOMPARE(icon.pixel(16, 16), colour.rgb());
    }
};

// Icons and pixmaps need a GUI application object, which the guiless main would not create.
QTEST_MAIN(TestProgramIcons)
#include "test_program_icons.moc"
