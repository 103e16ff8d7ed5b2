// What the program makes of its arguments: the two standard questions are answered, anything
// else starts the bar as before.
#include "base/command_line.h"

#include <QStringList>
#include <QTest>

using kb::CommandLineRequest;

// addColumn and QFETCH carry a row's values through Qt's metatype system, so the enum needs this
// declaration before it can serve as a column type.
Q_DECLARE_METATYPE(CommandLineRequest)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void request_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLineRequest>("request");
        const auto run = CommandLineRequest::RunBar;
        const auto help = CommandLineRequest::Help;
        const auto version = CommandLineRequest::Version;
        QTest::newRow("none") << QStringList{} << run;
        QTest::newRow("--help") << QStringList{"--help"} << help;
        QTest::newRow("--version") << QStringList{"--version"} << version;
        QTest::newRow("after ignored arguments") << QStringList{"file.txt", "-x", "--help"} << help;
        QTest::newRow("the first question wins") << QStringList{"--version", "--help"} << version;
        // A bare -- ends the options, so the --help behind it counts as an ordinary argument and
        // is ignored.
        QTest::newRow("after -- it is no option") << QStringList{"--", "--help"} << run;
        // Near misses are ignored like any other argument rather than half understood.
        QTest::newRow("abbreviated") << QStringList{"--hel"} << run;
        QTest::newRow("with a value") << QStringList{"--help=all"} << run;
        QTest::newRow("upper case") << QStringList{"--HELP"} << run;
        // Two near misses in one row: neither -help nor -version may be taken for its two-dash
        // form.
        QTest::newRow("single dash") << QStringList{"-help", "-version"} << run;
        QTest::newRow("Qt's own options") << QStringList{"-platform", "xcb"} << run;
    }
    void request() {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLineRequest, request);
        // The views point into these strings and own nothing, so all the strings are stored before
        // the first view is made: a later push_back could reallocate the vector and leave earlier
        // views dangling.
        std::vector<std::string> bytes;
        for (const QString& a : arguments)
            bytes.push_back(a.toStdString());
        const std::vector<std::string_view> views(bytes.begin(), bytes.end());
        QCOMPARE(kb::commandLineRequest(views), request);
    }

    // Terminals are 80 columns wide.
    void helpFitsATerminal() {
        // Splitting at the newline keeps an empty last element when the text ends in one, which
        // passes the width check.
        const QStringList lines = QString::fromStdString(kb::commandLineHelp()).split('\n');
        QVERIFY(lines.first().startsWith(QLatin1String("Usage: kestrelbar")));
        for (const QString& line : lines)
            QVERIFY2(line.size() <= 80, qPrintable(line));
    }
};

// The tests call plain functions and need no event loop, so no application object is created.
QTEST_APPLESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
