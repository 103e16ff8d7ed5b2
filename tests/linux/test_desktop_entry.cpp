/*
 * Checks how the text of a desktop entry becomes a command, a name and an icon. The table tests
 * hand text to parseDesktopEntry with an explicit list of locales and pass the result to
 * planDesktopLaunch or splitExec; installed programs are simulated there, and nothing is started.
 * The later tests work on real files in temporary folders, up to a script started through
 * LinuxShell. Two tests touch state of the whole process: localesFromEnvironment puts the
 * variables back, while iconsOfEntriesAsFileFacts leaves its icon theme set.
 */
#include "formats/desktop_entry.h"
#include "formats/desktop_exec.h"
#include "platform/linux/file_facts_linux.h"
#include "platform/linux/icon_theme_linux.h"
#include "platform/linux/shell_linux.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace kb;

namespace {

// No such file is needed: the path is passed along as text and comes back through %k.
const QString kEntryPath = QStringLiteral("/apps/thing.desktop");
// The working folder a launch gets when its entry has no Path key.
const QString kFallback = QStringLiteral("/home/user");

// Programs "installed" for a row: names are found in /usr/bin, absolute paths as they are.
ExecutableLookup lookupIn(const QStringList& installed) {
    // The list is captured by value, so the lookup does not depend on the caller's copy. With prog
    // and /opt/p/run installed, prog gives /usr/bin/prog, /opt/p/run gives itself, and gone gives
    // an empty string, which means not installed.
    return [installed](const QString& program) -> QString {
        if (!installed.contains(program)) return {};
        return program.startsWith(QLatin1Char('/')) ? program
                                                    : QStringLiteral("/usr/bin/") + program;
    };
}

// Opening for writing empties the file first, so a test can replace a long entry with a short one
// under the same name.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestDesktopEntry : public QObject {
    Q_OBJECT

private slots:
    void plansLaunch_data();
    void plansLaunch();
    void picksTranslation_data();
    void picksTranslation();
    void localesFromEnvironment_data();
    void localesFromEnvironment();
    void busNameFromFileName_data();
    void busNameFromFileName();
    void readsOnlyBoundedRegularFiles();
    void localisedNames_data();
    void localisedNames();
    void iconFromAbsolutePath();
    void iconsOfEntriesAsFileFacts();
    void shellStartsRealEntry();
};

void TestDesktopEntry::plansLaunch_data() {
    // appended to a [Desktop Entry] header unless it has one, starts a group or is empty
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QStringList>("command"); // program, then its arguments; empty: not started
    // Compared in rows that start; refused rows leave it empty.
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("error"); // part of the reason given when not started

    // Both terminals are there, so the Terminal=true row also shows that x-terminal-emulator is
    // preferred to xterm.
    const QStringList usual{"prog", "x-terminal-emulator", "xterm"};
    const QString tmp = QDir::tempPath();

    QTest::newRow("plain") << QByteArray("Type=Application\nExec=prog --flag\n") << usual
                           << QStringList{"/usr/bin/prog", "--flag"} << kFallback << QString();
    // A carriage return left in place would end up in the last argument, and the two spaces before
    // it must not produce an empty one.
    QTest::newRow("spaces round = and CRLF, comments")
        << QByteArray("# a comment\r\nType = Application\r\nExec = prog  a\r\n") << usual
        << QStringList{"/usr/bin/prog", "a"} << kFallback << QString();
    // An empty pair of quotes is an argument of its own, while quotes inside a word join it: x"y
    // z" becomes the single argument xy z.
    QTest::newRow("double quotes group words")
        << QByteArray("Type=Application\nExec=prog \"two words\" plain \"\" x\"y z\"\n") << usual
        << QStringList{"/usr/bin/prog", "two words", "plain", "", "xy z"} << kFallback << QString();
    // Two passes work on this line. The string pass turns the four backslashes into two, and the
    // quoting pass turns those into one. \q is no escape in either and keeps its backslash, and
    // $HOME stays as text because no shell expands it.
    QTest::newRow("escapes inside quotes") << QByteArray(R"(Type=Application
Exec=prog "say \"hi\" \`x\` \$HOME \\\\ \q"
)") << usual << QStringList{"/usr/bin/prog", R"(say "hi" `x` $HOME \ \q)"}
                                           << kFallback << QString();
    // \s and \t are resolved before the line is split. Inside the quotes the new space belongs to
    // the argument, but d\se becomes d e and falls apart into two.
    QTest::newRow("string escapes come first") << QByteArray(R"(Type=Application
Exec=prog "a\sb\tc" d\se
)") << usual << QStringList{"/usr/bin/prog", "a b\tc", "d", "e"}
                                               << kFallback << QString();
    QTest::newRow("backslash outside quotes") << QByteArray(R"(Type=Application
Exec=prog a\\ b C:\\\\dir
)") << usual << QStringList{"/usr/bin/prog", "a b", R"(C:\dir)"}
                                              << kFallback << QString();
    // A code that stands alone takes its argument with it. Inside a word just the code goes, so
    // --file=%f leaves --file= behind.
    QTest::newRow("file and deprecated field codes dropped")
        << QByteArray("Type=Application\nExec=prog %f %F %u %U --file=%f %d %D %n %N %v %m end\n")
        << usual << QStringList{"/usr/bin/prog", "--file=", "end"} << kFallback << QString();
    // The one code becomes two arguments, or none at all when the entry has no icon, as in the
    // next row.
    QTest::newRow("%i with an icon")
        << QByteArray("Type=Application\nIcon=pic\nExec=prog %i\n") << usual
        << QStringList{"/usr/bin/prog", "--icon", "pic"} << kFallback << QString();
    QTest::newRow("%i without an icon")
        << QByteArray("Type=Application\nExec=prog %i x\n") << usual
        << QStringList{"/usr/bin/prog", "x"} << kFallback << QString();
    // The name holds a space and still arrives as one argument, so codes are expanded after the
    // line is split. The Japanese name is passed over because plansLaunch parses without a locale.
    QTest::newRow("%c the plain name, %k the entry")
        << QByteArray("Type=Application\nName[ja]=物\nName=My App\nExec=prog %c %k\n") << usual
        << QStringList{"/usr/bin/prog", "My App", kEntryPath} << kFallback << QString();
    QTest::newRow("%%") << QByteArray("Type=Application\nExec=prog 100%% \"%%\"\n") << usual
                        << QStringList{"/usr/bin/prog", "100%", "%"} << kFallback << QString();
    // The text brings its own header, so plansLaunch adds none. prog is not installed here, so
    // taking the Exec of the action group would fail.
    QTest::newRow("absolute program, other groups ignored")
        << QByteArray("[Desktop Entry]\nType=Application\nExec=/opt/p/run\n"
                      "[Desktop Action new]\nExec=prog --new\n")
        << QStringList{"/opt/p/run"} << QStringList{"/opt/p/run"} << kFallback << QString();
    // The folder has to exist, since a missing one is refused further down; the temporary folder
    // does.
    QTest::newRow("Path is the working folder")
        << QByteArray("Type=Application\nExec=prog\nPath=" + tmp.toUtf8() + "\n") << usual
        << QStringList{"/usr/bin/prog"} << tmp << QString();
    // The program is resolved to its full path before it goes behind -e, and "a b" remains one
    // argument of the terminal's command.
    QTest::newRow("Terminal=true")
        << QByteArray("Type=Application\nTerminal=true\nExec=prog \"a b\"\n") << usual
        << QStringList{"/usr/bin/x-terminal-emulator", "-e", "/usr/bin/prog", "a b"} << kFallback
        << QString();
    QTest::newRow("Terminal=true, only xterm")
        << QByteArray("Type=Application\nTerminal=true\nExec=prog\n")
        << QStringList{"prog", "xterm"} << QStringList{"/usr/bin/xterm", "-e", "/usr/bin/prog"}
        << kFallback << QString();
    // C++ halves the eight backslashes to four in the entry, the string pass leaves two, and the
    // Exec pass leaves the one expected.
    QTest::newRow("escaped backslash at the end of Exec")
        << QByteArray("Type=Application\nExec=prog a\\\\\\\\\n") << usual
        << QStringList{"/usr/bin/prog", "a\\"} << kFallback << QString();
    // The byte e9 is not valid UTF-8 here, but a comment and a foreign group may hold it. In the
    // entry's own group such a value is refused, as a later row shows.
    QTest::newRow("comments before the group, bad UTF-8 in another group")
        << QByteArray("# caf\xe9\n\n[Desktop Entry]\nType=Application\nExec=prog\n"
                      "[Desktop Action x]\nName=caf\xe9\n")
        << usual << QStringList{"/usr/bin/prog"} << kFallback << QString();
    QTest::newRow("TryExec present")
        << QByteArray("Type=Application\nTryExec=prog\nExec=prog\n") << usual
        << QStringList{"/usr/bin/prog"} << kFallback << QString();
    QTest::newRow("NoDisplay still starts")
        << QByteArray("Type=Application\nNoDisplay=true\nExec=prog\n") << usual
        << QStringList{"/usr/bin/prog"} << kFallback << QString();

    // Refused although the program on the Exec line is installed. From this row on the command is
    // empty, and the last column must be found in the reason.
    QTest::newRow("TryExec missing")
        << QByteArray("Type=Application\nTryExec=gone\nExec=prog\n") << usual << QStringList()
        << QString() << QStringLiteral("TryExec");
    QTest::newRow("Hidden") << QByteArray("Type=Application\nHidden=true\nExec=prog\n") << usual
                            << QStringList() << QString() << QStringLiteral("Hidden");
    QTest::newRow("Type=Link") << QByteArray("Type=Link\nURL=https://example.org/\n") << usual
                               << QStringList() << QString() << QStringLiteral("type Link");
    QTest::newRow("no Type") << QByteArray("Exec=prog\n") << usual << QStringList() << QString()
                             << QStringLiteral("no Type");
    QTest::newRow("no Exec") << QByteArray("Type=Application\n") << usual << QStringList()
                             << QString() << QStringLiteral("no Exec");
    QTest::newRow("program missing")
        << QByteArray("Type=Application\nExec=gone\n") << usual << QStringList() << QString()
        << QStringLiteral("gone is not installed");
    QTest::newRow("no terminal") << QByteArray("Type=Application\nTerminal=true\nExec=prog\n")
                                 << QStringList{"prog"} << QStringList() << QString()
                                 << QStringLiteral("terminal");
    QTest::newRow("Path missing") << QByteArray(
                                         "Type=Application\nExec=prog\nPath=/no/such/folder\n")
                                  << usual << QStringList() << QString()
                                  << QStringLiteral("working folder");
    QTest::newRow("unterminated quote")
        << QByteArray("Type=Application\nExec=prog \"open\n") << usual << QStringList() << QString()
        << QStringLiteral("unterminated");
    QTest::newRow("unknown field code")
        << QByteArray("Type=Application\nExec=prog %x\n") << usual << QStringList() << QString()
        << QStringLiteral("unknown field code %x");
    QTest::newRow("lone % at the end") << QByteArray("Type=Application\nExec=prog %\n") << usual
                                       << QStringList() << QString() << QStringLiteral("lone %");
    // A complete [Desktop Entry] group follows, but it has to be the first group of the file.
    QTest::newRow("first group is another")
        << QByteArray("[Desktop Action new]\nExec=prog\n[Desktop Entry]\nType=Application\n"
                      "Exec=prog\n")
        << usual << QStringList() << QString()
        << QStringLiteral("first group is [Desktop Action new], not [Desktop Entry]");
    // An empty body gets no header from plansLaunch, so the parser sees an empty file.
    QTest::newRow("no [Desktop Entry] group") << QByteArray() << usual << QStringList() << QString()
                                              << QStringLiteral("no [Desktop Entry]");
    QTest::newRow("key before any group")
        << QByteArray("Type=Application\n[Desktop Entry]\nType=Application\nExec=prog\n") << usual
        << QStringList() << QString() << QStringLiteral("line 1 holds a key before any");
    QTest::newRow("value not UTF-8")
        << QByteArray("Type=Application\nName=caf\xc3\nExec=prog\n") << usual << QStringList()
        << QString() << QStringLiteral("line 3 is not valid UTF-8");
    // One backslash reaches the entry, and the string pass finds nothing after it to escape.
    QTest::newRow("Exec ends in a lone backslash")
        << QByteArray("Type=Application\nExec=prog a\\\n") << usual << QStringList() << QString()
        << QStringLiteral("lone backslash");
    // Two backslashes reach the entry. The string pass accepts them as one, and the Exec pass then
    // finds that one with nothing behind it.
    QTest::newRow("Exec's string escape leaves a lone backslash")
        << QByteArray("Type=Application\nExec=prog a\\\\\n") << usual << QStringList() << QString()
        << QStringLiteral("lone backslash");
    QTest::newRow("not key=value")
        << QByteArray("Type=Application\njust words\nExec=prog\n") << usual << QStringList()
        << QString() << QStringLiteral("line 3");
}

// Takes each row through parsing and planning. Both write their refusal to the same string, so a
// row need not say which of them is to turn the entry down.
void TestDesktopEntry::plansLaunch() {
    QFETCH(QByteArray, body);
    QFETCH(QStringList, installed);
    QFETCH(QStringList, command);
    QFETCH(QString, directory);
    QFETCH(QString, error);

    // The added header moves the body down by one line, which the line numbers expected in the
    // rows take into account. A body with groups of its own, or an empty one, is passed as it is.
    const QByteArray text =
        body.contains("[Desktop Entry]") || body.startsWith('[') || body.isEmpty()
            ? body
            : "[Desktop Entry]\n" + body;
    QString why;
    std::optional<DesktopLaunch> launch;
    // No locale: the rows stand whatever language the machine running them is set to.
    if (const std::optional<DesktopEntry> entry = parseDesktopEntry(text, &why, {}))
        launch = planDesktopLaunch(*entry, kEntryPath, kFallback, lookupIn(installed), &why);

    // For a refused row no launch may come out, and the reason must contain the row's text. The
    // folder column is not looked at.
    if (command.isEmpty()) {
        QVERIFY(!launch);
        QVERIFY2(why.contains(error), qPrintable(why));
        return;
    }
    QVERIFY2(launch, qPrintable(why));
    QCOMPARE(QStringList{launch->program} + launch->arguments, command);
    QCOMPARE(launch->workingDirectory, directory);
}

void TestDesktopEntry::picksTranslation_data() {
    QTest::addColumn<QStringList>("locales");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("icon");

    QTest::newRow("language alone") << QStringList{"ja"} << "日本語"
                                    << "icon-ja";
    // The encoding after the dot plays no part in the match: ja_JP.UTF-8 finds Name[ja_JP].
    QTest::newRow("country beats language") << QStringList{"ja_JP.UTF-8"} << "日本"
                                            << "icon-ja"; // no Icon[ja_JP]: falls to ja
    QTest::newRow("unknown country falls to the language") << QStringList{"ja_XX.eucJP"} << "日本語"
                                                           << "icon-ja";
    // Name[sr_RS@latin] matches in full and beats both Name[sr@latin] and Name[sr]. There is no
    // Serbian icon, so the plain one stands.
    QTest::newRow("language and modifier") << QStringList{"sr_RS.UTF-8@latin"} << "latinica RS"
                                           << "plain";
    // Nothing exists for sr_ME, so the country is dropped and the modifier kept, which finds
    // Name[sr@latin].
    QTest::newRow("modifier without its country") << QStringList{"sr_ME@latin"} << "latinica"
                                                  << "plain";
    // Neither the country nor the modifier has a variant of its own, which leaves Name[sr].
    QTest::newRow("modifier unknown") << QStringList{"sr_RS@ijekavian"} << "srpski"
                                      << "plain";
    // German has no variant and is skipped. Serbian then supplies the name, but the icon has to go
    // on to Japanese.
    QTest::newRow("first locale of the list that the entry has")
        << QStringList{"de_DE", "sr", "ja"} << "srpski"
        << "icon-ja"; // each key on its own
    QTest::newRow("C locale") << QStringList{"C.UTF-8"} << "Plain"
                              << "plain";
    QTest::newRow("no locale") << QStringList() << "Plain"
                               << "plain";
}

// Name and Icon come in the user's language, and %c hands the program that same name.
void TestDesktopEntry::picksTranslation() {
    QFETCH(QStringList, locales);
    QFETCH(QString, name);
    QFETCH(QString, icon);
    const QByteArray text = "[Desktop Entry]\nType=Application\nExec=prog %c\n"
                            "Name=Plain\nName[ja]=日本語\nName[ja_JP]=日本\nName[sr]=srpski\n"
                            "Name[sr@latin]=latinica\nName[sr_RS@latin]=latinica RS\n"
                            "Icon=plain\nIcon[ja]=icon-ja\n";
    QString why;
    const std::optional<DesktopEntry> entry = parseDesktopEntry(text, &why, locales);
    QVERIFY2(entry, qPrintable(why));
    QCOMPARE(entry->name, name);
    QCOMPARE(entry->icon, icon);
    // splitExec leaves the program as written, without looking up its path. The parentheses keep
    // the macro from splitting the braced list at its comma.
    QCOMPARE(splitExec(*entry, kEntryPath), (QStringList{"prog", name}));
}

void TestDesktopEntry::localesFromEnvironment_data() {
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("all");
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QStringList>("locales");

    // The variable that wins is the single one listed; the values of LC_MESSAGES and LANG do not
    // follow as second choices.
    QTest::newRow("LC_ALL over the others")
        << QByteArray() << QByteArray("ja_JP.UTF-8") << QByteArray("de_DE") << QByteArray("fr_FR")
        << QStringList{"ja_JP.UTF-8"};
    QTest::newRow("LC_MESSAGES over LANG") << QByteArray() << QByteArray() << QByteArray("de_DE")
                                           << QByteArray("fr_FR") << QStringList{"de_DE"};
    QTest::newRow("LANG alone") << QByteArray() << QByteArray() << QByteArray()
                                << QByteArray("fr_FR") << QStringList{"fr_FR"};
    // The empty element between the two colons is skipped, and the ordinary locale comes after the
    // list as the last choice.
    QTest::newRow("LANGUAGE's list first")
        << QByteArray("sr@latin::en") << QByteArray() << QByteArray() << QByteArray("ja_JP.UTF-8")
        << QStringList{"sr@latin", "en", "ja_JP.UTF-8"};
    QTest::newRow("LANGUAGE under the C locale too")
        << QByteArray("ja") << QByteArray("C.UTF-8") << QByteArray() << QByteArray()
        << QStringList{"ja", "C.UTF-8"};
}

void TestDesktopEntry::localesFromEnvironment() {
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, all);
    QFETCH(QByteArray, messages);
    QFETCH(QByteArray, lang);
    QFETCH(QStringList, locales);
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    const QByteArray values[] = {language, all, messages, lang};
    QByteArray saved[4];
    for (int i = 0; i < 4; ++i) {
        saved[i] = qgetenv(names[i]);
        qputenv(names[i], values[i]); // empty counts as unset
    }
    // The result is kept and the variables are restored before the comparison, because QCOMPARE
    // leaves the function on a mismatch and later tests would run with this row's values.
    const QStringList got = messageLocales();
    for (int i = 0; i < 4; ++i)
        qputenv(names[i], saved[i]);
    QCOMPARE(got, locales);
}

void TestDesktopEntry::busNameFromFileName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("busName");
    // The folder and the .desktop suffix are taken off; what remains must be a valid bus name.
    QTest::newRow("reverse domain") << "/a/org.example.Foo.desktop"
                                    << "org.example.Foo";
    QTest::newRow("dashes and underscores") << "org.example.my-app_2.desktop"
                                            << "org.example.my-app_2";
    // A bus name needs at least two elements. This row and those below it break one rule each, and
    // the result is empty rather than a corrected name.
    QTest::newRow("one element") << "/a/firefox.desktop" << QString();
    QTest::newRow("element starting with a digit") << "org.2example.Foo.desktop" << QString();
    QTest::newRow("empty element") << "org..Foo.desktop" << QString();
    QTest::newRow("other characters") << "org.example.Foo bar.desktop" << QString();
}

void TestDesktopEntry::busNameFromFileName() {
    QFETCH(QString, path);
    QFETCH(QString, busName);
    QCOMPARE(desktopEntryBusName(path), busName);
}

void TestDesktopEntry::localisedNames_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("comment");
    QTest::newRow("C") << "C.UTF-8"
                       << "Viewer"
                       << "Shows pictures";
    QTest::newRow("none") << ""
                          << "Viewer"
                          << "Shows pictures";
    QTest::newRow("language") << "ja_JP.UTF-8"
                              << "ビューア"
                              << "画像を表示します";
    // Each key falls back separately: the name has a Brazilian variant, while the comment has no
    // Portuguese one and stays plain.
    QTest::newRow("country first") << "pt_BR.UTF-8"
                                   << "Visualizador BR"
                                   << "Shows pictures";
    QTest::newRow("language when the country has none") << "pt_PT"
                                                        << "Visualizador"
                                                        << "Shows pictures";
    QTest::newRow("modifier") << "sr_RS@latin"
                              << "Pregledač"
                              << "Shows pictures";
    // The German name in the text belongs to the action group, so the plain name must come out
    // here.
    QTest::newRow("unknown language") << "de_DE.UTF-8"
                                      << "Viewer"
                                      << "Shows pictures";
}

void TestDesktopEntry::localisedNames() {
    QFETCH(QString, locale);
    QFETCH(QString, name);
    QFETCH(QString, comment);
    // Variants before and after the plain key, a variant of another group ignored.
    const QStringList locales = locale.isEmpty() ? QStringList() : QStringList{locale};
    const auto entry = parseDesktopEntry("[Desktop Entry]\nName[ja]=ビューア\nName=Viewer\n"
                                         "Name[pt]=Visualizador\nName[pt_BR]=Visualizador BR\n"
                                         "Name[sr@latin]=Pregledač\nComment=Shows pictures\n"
                                         "Comment[ja]=画像を表示します\nType=Application\n"
                                         "[Desktop Action new]\nName[de]=Neu\n",
                                         nullptr, locales);
    QVERIFY(entry);
    QCOMPARE(entry->name, name);
    QCOMPARE(entry->comment, comment);
}

void TestDesktopEntry::readsOnlyBoundedRegularFiles() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString why;
    // The path exists but is a folder, so the refusal has to come from the kind of file.
    QVERIFY(!readDesktopEntry(dir.path(), &why));
    QVERIFY(why.contains(QLatin1String("regular")));
    QVERIFY(!readDesktopEntry(QStringLiteral("/dev/zero"), &why)); // would never end if read

    const QString big = dir.filePath(QStringLiteral("big.desktop"));
    QByteArray text("[Desktop Entry]\nType=Application\nExec=prog\n");
    // The padding alone is as long as the limit, so the text in front of it takes the file over.
    // The same text is read without trouble below, which shows that size was the reason.
    QVERIFY(writeFile(big, text + QByteArray(kMaxDesktopEntrySize, '#')));
    QVERIFY(!readDesktopEntry(big, &why));
    QVERIFY(why.contains(QLatin1String("larger")));

    QVERIFY(writeFile(big, text));
    const std::optional<DesktopEntry> entry = readDesktopEntry(big, &why);
    QVERIFY2(entry, qPrintable(why));
    QCOMPARE(entry->exec, QStringLiteral("prog"));
}

void TestDesktopEntry::iconFromAbsolutePath() {
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("icon.png"));
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(png));
    const QString entry = dir.filePath(QStringLiteral("e.desktop"));
    // The Icon line ends the file without a line break and still has to count.
    QVERIFY(writeFile(entry, "[Desktop Entry]\nType=Application\nExec=x\nIcon=" + png.toUtf8()));

    const QImage icon = desktopEntryIcon(entry, 32);
    QCOMPARE(icon.size(), QSize(32, 32));
    // A point in the middle, away from the edges that scaling from 64 to 32 pixels could blend.
    QCOMPARE(icon.pixelColor(16, 16), QColor(Qt::red));

    QVERIFY(writeFile(entry, "[Desktop Entry]\nType=Application\nExec=x\n"));
    QVERIFY(desktopEntryIcon(entry, 32).isNull());
}

void TestDesktopEntry::iconsOfEntriesAsFileFacts() {
    QTemporaryDir dir;
    // A small icon theme of the test's own, so that the lookup by name has something to find.
    const QString themeDir = dir.filePath("icons/kbtest");
    QVERIFY(QDir().mkpath(themeDir + "/32x32/apps"));
    // A theme is found through its index, and a folder that Directories does not name is not
    // searched. The size given there matches the picture saved below.
    QVERIFY(
        writeFile(themeDir + "/index.theme",
                  "[Icon Theme]\nName=kbtest\nDirectories=32x32/apps\n\n[32x32/apps]\nSize=32\n"));
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(themeDir + "/32x32/apps/kbtest-app.png"));
    // Replaces the search path for the whole process, so themes installed on the machine cannot
    // supply an icon.
    QIcon::setThemeSearchPaths({dir.filePath("icons")});
    QIcon::setThemeName(QStringLiteral("kbtest"));

    QVERIFY(writeFile(dir.filePath("themed.desktop"),
                      "[Desktop Entry]\nType=Application\nName=T\nExec=true\nIcon=kbtest-app\n"));
    // This entry has neither Type nor Exec and could not be started, yet its icon must still be
    // found. The icon is an absolute path to an .ico file whose pixel at 10,10 is expected to be
    // blue.
    QVERIFY(writeFile(dir.filePath("byfile.desktop"),
                      "[Desktop Entry]\nName=F\nIcon=" +
                          QFile::encodeName(QFINDTESTDATA("../data/icons/two_sizes.ico")) + "\n"));
    // The theme does have this icon, so a picture here would mean that the key was taken from the
    // action group.
    QVERIFY(writeFile(dir.filePath("other-group.desktop"),
                      "[Desktop Action x]\nIcon=kbtest-app\n[Desktop Entry]\nName=N\n"));
    QVERIFY(
        writeFile(dir.filePath("unknown.desktop"), "[Desktop Entry]\nIcon=kbtest-nothing-such\n"));

    LinuxFileFacts files;
    QImage themed = files.extractIcon(dir.filePath("themed.desktop"));
    QCOMPARE(themed.size(), QSize(32, 32));
    // Red is the colour painted into the theme's picture, so this shows that the lookup by name
    // found that file.
    QCOMPARE(themed.pixel(16, 16), qRgb(255, 0, 0));
    QCOMPARE(files.extractIcon(dir.filePath("byfile.desktop")).pixel(10, 10), qRgb(0, 0, 255));
    QVERIFY(files.extractIcon(dir.filePath("other-group.desktop")).isNull());
    QVERIFY(files.extractIcon(dir.filePath("unknown.desktop")).isNull());
}

// The shell starts the program an entry describes, with the entry's arguments and working
// folder and without a shell in between: the script's name and an argument hold spaces, and
// the opener that would edit the file is not there to fall back on.
void TestDesktopEntry::shellStartsRealEntry() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("leave marker.sh"));
    // The script notes its working folder and each argument in brackets, which makes the borders
    // between arguments visible. It writes to a second name and moves the file at the end, so the
    // marker is complete as soon as it exists.
    QVERIFY(writeFile(script, "#!/bin/sh\n"
                              "{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > \"$1.tmp\"\n"
                              "mv \"$1.tmp\" \"$1\"\n"));
    // The script is started directly as a program, which needs the execute permission.
    QVERIFY(QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("work")));
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString marker = dir.filePath(QStringLiteral("marker"));

    const QString entry = dir.filePath(QStringLiteral("item.desktop"));
    // The first argument tells the script where to write. %U stands for files to open; there are
    // none, so it must leave no argument behind.
    QVERIFY(writeFile(entry, "[Desktop Entry]\nType=Application\nName=Marker\n"
                             "Exec=\"" +
                                 script.toUtf8() + "\" \"" + marker.toUtf8() +
                                 "\" \"two words\" %U\n"
                                 "Path=" +
                                 work.toUtf8() + "\n"));

    LinuxShell shell;
    shell.opener = dir.filePath(QStringLiteral("no-opener"));
    // The folder passed here is the root, unlike the entry's Path, so the first line of the marker
    // tells which of the two was used.
    QVERIFY(shell.execute(nullptr, QStringLiteral("open"), entry, QDir::rootPath()));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 10000);
    QFile file(marker);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), work + "\n[" + marker + "]\n[two words]\n");

    // One that must not start is refused, and is not handed to the opener either.
    QVERIFY(writeFile(entry, "[Desktop Entry]\nType=Application\nHidden=true\nExec=true\n"));
    // The program named here, true, would start without trouble, so the refusal comes from Hidden.
    QVERIFY(!shell.execute(nullptr, QStringLiteral("open"), entry, QDir::rootPath()));
}

QTEST_MAIN(TestDesktopEntry)
#include "test_desktop_entry.moc"
