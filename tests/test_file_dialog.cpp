// The platform's file-open dialog with the button editor's filter: "*.*" lists every file, and
// the program type lists what starts as a program here, files without a dot included.
#include "platform/qt/common_dialogs_qt.h"
#include "platform/qt/file_type_filter_qt.h"
#include "tests/support/modal_helpers.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>

using namespace kb;

namespace {

const QString kFilter = QStringLiteral("実行ファイル(*.exe)|*.exe|すべてのファイル(*.*)|*.*");

void makeFile(const QString& path, bool executable) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    if (executable) f.setPermissions(f.permissions() | QFile::ExeOwner);
}

// The file names the dialog lists in its folder at the moment.
QStringList listed(QFileDialog* dialog) {
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(dialog->proxyModel());
    auto* files = proxy ? qobject_cast<QFileSystemModel*>(proxy->sourceModel()) : nullptr;
    if (!files) return {};
    const QModelIndex root = proxy->mapFromSource(files->index(dialog->directory().path()));
    QStringList names;
    for (int row = 0; row < proxy->rowCount(root); ++row)
        names << proxy->index(row, 0, root).data().toString();
    names.sort();
    return names;
}

} // namespace

class FileDialogTest : public QObject {
    Q_OBJECT
private slots:
    void types() {
        const QList<FileType> types = parseFileTypes(kFilter);
        QCOMPARE(types.size(), 2);
        QCOMPARE(types[0].description, QStringLiteral("実行ファイル(*.exe)"));
        QVERIFY(types[0].programs);
        QCOMPARE(types[1].description, QStringLiteral("すべてのファイル(*.*)"));
        QVERIFY(!types[1].programs);
    }

    void whatEachTypeShows_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("executable");
        QTest::addColumn<bool>("asProgram");
        QTest::newRow("program without a dot") << "gimp" << true << true;
        QTest::newRow("script") << "run.sh" << true << true;
        QTest::newRow("desktop entry") << "gimp.desktop" << false << true;
        QTest::newRow("Windows program") << "SETUP.EXE" << false << true;
        QTest::newRow("document") << "notes.txt" << false << false;
        QTest::newRow("plain name") << "README" << false << false;
    }
    void whatEachTypeShows() {
        QFETCH(QString, name);
        QFETCH(bool, executable);
        QFETCH(bool, asProgram);
        const QList<FileType> types = parseFileTypes(kFilter);
        FileTypeFilter filter;
        filter.setFileType(types[0]);
        QCOMPARE(filter.shows(name, executable), asProgram);
        filter.setFileType(types[1]);
        QVERIFY(filter.shows(name, executable)); // "*.*" is every file
    }

    // The real dialog: the program type first, the other one chosen from its list.
    void dialogListsByType() {
        QTemporaryDir dir;
        makeFile(dir.filePath("gimp"), true);
        makeFile(dir.filePath("notes.txt"), false);
        makeFile(dir.filePath("README"), false);
        makeFile(dir.filePath("app.desktop"), false);
        QDir().mkpath(dir.filePath("folder"));
        // What starts as a program here: a file with the executable bit on Linux, none on
        // Windows, where only its type (.exe) makes a program.
        QStringList programs{"app.desktop", "folder"};
        if (QFileInfo(dir.filePath("gimp")).isExecutable()) programs << "gimp";
        QStringList first, second, labels;
        whenModal<QFileDialog>([&](QFileDialog* dialog) {
            dialog->setDirectory(dir.path());
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            for (int i = 0; combo && i < combo->count(); ++i)
                labels << combo->itemText(i);
            (void)QTest::qWaitFor([&] { return listed(dialog).size() == programs.size(); }, 5000);
            first = listed(dialog);
            if (combo) QTest::keyClick(combo, Qt::Key_Down);
            (void)QTest::qWaitFor([&] { return listed(dialog).size() == 5; }, 5000);
            second = listed(dialog);
            dialog->reject();
        });
        QtCommonDialogs dialogs;
        QVERIFY(!dialogs.openFile(nullptr, kFilter));
        QCOMPARE(labels, (QStringList{"実行ファイル(*.exe)", "すべてのファイル(*.*)"}));
        QCOMPARE(first, programs);
        QCOMPARE(second, (QStringList{"README", "app.desktop", "folder", "gimp", "notes.txt"}));
    }
};

QTEST_MAIN(FileDialogTest)
#include "test_file_dialog.moc"
