// The skin information file through GetPrivateProfileStringA, as Windows reads a file written
// in code page 932.
#include "platform/win/profile_strings_win.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

using namespace kb;

// Writes bytes to a real file in a temporary folder and checks what WinProfileStrings reads back
// for one key. file() writes the bytes and returns the path, which goes straight to read. The
// tests share dir_, and calls that keep the default name overwrite the same file.
class TestWinProfile : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Opened without text mode, so line ends and code page bytes reach the disk as given. The file
    // is closed when f goes out of scope, before the caller passes the path on.
    QString file(const QByteArray& bytes, const QString& name = QStringLiteral("kb_skin.txt")) {
        QFile f(dir_.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

private slots:
    void initTestCase() {
        // A skip here skips every test of the class, since the expected characters depend on this
        // code page.
        if (GetACP() != 932) QSKIP("the ANSI code page is not 932 (run with a Japanese locale)");
    }

    void values_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // "スキン" and "作者" in code page 932, and 0x5C ('\') as the second byte of "表".
        QTest::newRow("code page 932")
            << QByteArray("[General]\r\nName=\x83\x58\x83\x4c\x83\x93\r\n") << "Name"
            << QString::fromUtf8("スキン");
        QTest::newRow("trail byte 0x5C")
            << QByteArray("[General]\r\nName=\x95\x5c\r\n") << "Name" << QString::fromUtf8("表");
        QTest::newRow("names without case") << QByteArray("[GENERAL]\r\nname=x\r\n") << "Name"
                                            << "x";
        // The blanks around the equals sign and after the value go, then the pair of quotes; the
        // blank inside them stays.
        QTest::newRow("blanks and quotes") << QByteArray("[General]\r\nHp = \"a b\" \r\n") << "Hp"
                                           << "a b";
        QTest::newRow("first section counts")
            << QByteArray("[General]\r\nName=first\r\n[General]\r\nAuthor=second\r\n") << "Name"
            << "first";
        // A missing key gives the empty string, so read alone does not tell it from an empty
        // value.
        QTest::newRow("missing key") << QByteArray("[General]\r\nName=x\r\n") << "Author"
                                     << "";
        // Six bytes, three to a character, must come back as two characters although the system's
        // code page is 932. The lines end in a bare \n here.
        QTest::newRow("UTF-8 file") << QByteArray("[General]\nName=\xe3\x82\xb9\xe3\x82\xad\n")
                                    << "Name" << QString::fromUtf8("スキ");
    }
    void values() {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(WinProfileStrings().read(file(content), "General", key), expected);
    }

    void longValueIsCutWithinACharacter() {
        // 253 ASCII bytes and a double-byte character: the 254-byte cut falls inside it.
        const QByteArray value = QByteArray(253, 'a') + "\x83\x58";
        const QString read = WinProfileStrings().read(
            file("[General]\r\nComment=" + value + "\r\n"), "General", "Comment");
        // The value has 253 + 2 = 255 bytes; the cut at 254 leaves the lead byte 0x83 alone, and
        // it must be dropped, not turned into a stray character.
        QCOMPARE(read, QString(253, QLatin1Char('a')));
    }

    void onlyRegularFilesAreRead() {
        WinProfileStrings profiles;
        // The folder exists and NUL can be opened as a device, so existence alone is not enough;
        // each refusal looks like a missing key.
        QCOMPARE(profiles.read(dir_.path(), "General", "Name"), QString());
        QCOMPARE(profiles.read(dir_.filePath("missing.txt"), "General", "Name"), QString());
        QCOMPARE(profiles.read("NUL", "General", "Name"), QString());
    }

    void pathOutsideTheCodePageIsRead() {
        // A folder name with a character code page 932 lacks: the short name reaches the file.
        QDir(dir_.path()).mkdir(QString::fromUtf8("skin\u00e9\u0101"));
        // Opening a file for writing does not create its folder, so the folder had to be made
        // first.
        const QString path =
            file("[General]\r\nName=x\r\n", QString::fromUtf8("skin\u00e9\u0101/kb_skin.txt"));
        QCOMPARE(WinProfileStrings().read(path, "General", "Name"), QStringLiteral("x"));
    }
};

QTEST_GUILESS_MAIN(TestWinProfile)
#include "test_win_profile.moc"
