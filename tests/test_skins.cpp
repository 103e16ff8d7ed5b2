// Skins on the bar: the seven slots filled in order from a folder or the built-in bitmaps,
// loads that fail leaving their slot, hostile files refused, and the folder check and
// information box with their exact texts.
#include "bar/launcher_bar.h"
#include "platform/path_separator.h"
#include "skin/skin_picture.h"
#include "skin/skins.h"
#include "tests/support/bitmap_fixture.h"
#include "tests/support/test_support.h"
#include "ui/picture_box.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QtEndian>

using namespace kb;

namespace {

// The two labels of the settings dialog, as the dialog will show them.
class LabelsView : public SkinInfoView {
public:
    // Keeps the text as handed over, so a test can seed label9_ before a call and compare it
    // afterwards.
    void setLabel9(const QString& text) override { label9_ = text; }
    QString label9() const override { return label9_; }
    void setLabel14(const QString& text) override { label14 = text; }
    // Gives callers a real widget to use as parent. It belongs to the view, so it must not be used
    // after the view goes out of scope.
    QWidget* window() override { return &owner; }
    QString label9_, label14;
    QWidget owner;
};

// The order matters to the tests: folderSkinFillsEverySlot pairs these names with colours by
// index, and mid(1) drops the background. Five files serve seven slots, because kb_sb1.bmp goes to
// Image1 and Picture1, and kb_mb1.bmp to Image3 and Picture2.
const QStringList kBitmaps{"kb_back.bmp", "kb_sb1.bmp", "kb_sb2.bmp", "kb_mb1.bmp", "kb_mb2.bmp"};

// The comparison is case-sensitive and the last line catches whatever is left, so "KB_BACK.BMP"
// gets 14 x 14, not 400 x 20.
QSize standardSize(const QString& name) {
    if (name == "kb_back.bmp") return {400, 20};
    if (name.startsWith("kb_sb")) return {32, 14};
    return {14, 14};
}

// The format is named outright, so the file name has no say in what is written. An existing file
// is replaced, which tests use to change one picture of a finished skin. A failed QVERIFY here
// marks the test as failed but returns from this helper alone.
void writeBitmap(const QString& path, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "BMP"));
}

// Opening with WriteOnly empties an existing file first. The QFile closes at the end of the scope,
// so the bytes can be read back as soon as this returns.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A skin folder with the named bitmaps, each filled with its own colour.
QString makeSkin(const QTemporaryDir& dir, const QString& name, QColor colour,
                 const QStringList& files = kBitmaps) {
    // The returned path has no separator at its end. Callers of ApplySkin add "/" themselves,
    // since it puts the file name straight after the text it is given.
    const QString folder = dir.filePath(name);
    QDir().mkpath(folder);
    for (const QString& file : files)
        writeBitmap(folder + "/" + file, standardSize(file), colour);
    return folder;
}

// One pixel is enough because the test pictures are filled with a single colour. The pixmap must
// not be null, as an empty image has no pixel at 0, 0; empty slots are tested with isNull()
// instead.
QRgb colourOf(const QPixmap& pixmap) {
    return pixmap.toImage().pixel(0, 0);
}

} // namespace

// Lets a layout travel through the QVariant behind addColumn and QFETCH. The macro has to stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(kbtest::BitmapLayout)

class SkinsTest : public QObject {
    Q_OBJECT
private slots:
    void builtInSkinFillsEverySlot();
    void folderSkinFillsEverySlot();
    void folderTextIsAPrefix();
    void failedLoadKeepsThePreviousPicture();
    void picturesOfOtherSizes();
    // Qt Test pairs the two by name: the _data function runs first and builds the table, then the
    // test runs once for each row.
    void hostileFilesLeaveTheSlot_data();
    void hostileFilesLeaveTheSlot();
    void otherFormatsUnderTheSameNames();
    void everyBitmapLayoutLoads_data();
    void everyBitmapLayoutLoads();
    void topDownFolderIsCompleteAndShown();
    void addyenmark_data();
    void addyenmark();
    void checkSkinFolder_data();
    void checkSkinFolder();
    void missingFilesKeepTheAuthorLine();
    void hiddenFileCountsAsMissingButLoads();
    void showSkinInfo();
    void showSkinInfoWithoutInformationFile();
    void namesFromWindowsIgnoreCase_data();
    void namesFromWindowsIgnoreCase();
};

void SkinsTest::builtInSkinFillsEverySlot() {
    TestApp t;
    // existingForm1() reports the bar without making one, so this shows that it is
    // ApplyBuiltInSkin that creates it below.
    QVERIFY(!t.app().existingForm1());
    ApplyBuiltInSkin(t.app());
    Form1* bar = t.app().existingForm1();
    QVERIFY(bar);
    // Filling the slots creates the bar but must not show it.
    QVERIFY(!bar->isVisible());
    QCOMPARE(t.app().CurPage, 1); // the bar's creation steps ran
    QCOMPARE(bar->backgroundPicture().size(), QSize(400, 20));
    // The list type is written out because a braced list can only be deduced when its elements all
    // have the very same pointer type.
    for (const QPixmap* p : std::initializer_list<const QPixmap*>{&bar->Image1, &bar->Image2,
                                                                  &bar->Picture1->picture()})
        QCOMPARE(p->size(), QSize(32, 14));
    for (const QPixmap* p : std::initializer_list<const QPixmap*>{&bar->Image3, &bar->Image4,
                                                                  &bar->Picture2->picture()})
        QCOMPARE(p->size(), QSize(14, 14));
    // The two picture boxes start with the unpressed pictures: Picture1 with Image1, Picture2 with
    // Image3.
    QCOMPARE(bar->Picture1->picture().toImage(), bar->Image1.toImage());
    QCOMPARE(bar->Picture2->picture().toImage(), bar->Image3.toImage());
    QVERIFY(bar->Image1.toImage() != bar->Image2.toImage()); // pressed looks different
    QVERIFY(bar->Image3.toImage() != bar->Image4.toImage());
    QCOMPARE(bar->Picture1->geometry(), QRect(360, 4, 32, 14));
    QCOMPARE(bar->Picture2->geometry(), QRect(4, 4, 14, 14));
}

void SkinsTest::folderSkinFillsEverySlot() {
    TestApp t;
    const QString folder = makeSkin(t.dir, "blue", Qt::blue);
    // Each file its own colour, so a slot filled from the wrong file shows.
    const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    // Overwrites the blue files one by one: kb_back.bmp becomes red, kb_sb1.bmp green, kb_sb2.bmp
    // blue, kb_mb1.bmp yellow and kb_mb2.bmp cyan.
    for (int i = 0; i < 5; ++i)
        writeBitmap(folder + "/" + kBitmaps[i], standardSize(kBitmaps[i]), colours[i]);
    ApplySkin(t.app(), folder + "/");
    Form1* bar = t.app().existingForm1();
    QVERIFY(bar);
    QCOMPARE(colourOf(bar->backgroundPicture()), QColor(Qt::red).rgb());
    QCOMPARE(colourOf(bar->Image1), QColor(Qt::green).rgb());
    QCOMPARE(colourOf(bar->Picture1->picture()), QColor(Qt::green).rgb());
    QCOMPARE(colourOf(bar->Image2), QColor(Qt::blue).rgb());
    QCOMPARE(colourOf(bar->Image3), QColor(Qt::yellow).rgb());
    QCOMPARE(colourOf(bar->Picture2->picture()), QColor(Qt::yellow).rgb());
    QCOMPARE(colourOf(bar->Image4), QColor(Qt::cyan).rgb());
}

void SkinsTest::folderTextIsAPrefix() {
    TestApp t;
    // "…/skin" looks for "…/skinkb_back.bmp", not "…/skin/kb_back.bmp".
    makeSkin(t.dir, "skin", Qt::green);
    // The complete green skin inside "skin" is a decoy. If a separator were added to the text, the
    // background would come out green instead of magenta.
    writeBitmap(t.dir.filePath("skinkb_back.bmp"), {400, 20}, Qt::magenta);
    ApplySkin(t.app(), t.dir.filePath("skin"));
    Form1* bar = t.app().existingForm1();
    QCOMPARE(colourOf(bar->backgroundPicture()), QColor(Qt::magenta).rgb());
    // No "skinkb_sb1.bmp" or "skinkb_mb1.bmp" exists, so these loads fail, and on a new bar a slot
    // without a picture is null.
    QVERIFY(bar->Image1.isNull());
    QVERIFY(bar->Picture2->picture().isNull());
}

void SkinsTest::failedLoadKeepsThePreviousPicture() {
    TestApp t;
    const QString first = makeSkin(t.dir, "first", Qt::red);
    QStringList withoutDown = kBitmaps;
    withoutDown.removeAll("kb_sb2.bmp");
    // The second skin has four of the five files, so the pressed picture for Image2 is the one
    // load that fails.
    const QString second = makeSkin(t.dir, "second", Qt::blue, withoutDown);
    ApplySkin(t.app(), first + "/");
    ApplySkin(t.app(), second + "/");
    Form1* bar = t.app().existingForm1();
    // Red is left over from the first skin, while the slots around it have turned blue: a failed
    // load neither clears its slot nor stops the others.
    QCOMPARE(colourOf(bar->Image2), QColor(Qt::red).rgb());
    QCOMPARE(colourOf(bar->Image1), QColor(Qt::blue).rgb());
    QCOMPARE(colourOf(bar->backgroundPicture()), QColor(Qt::blue).rgb());

    // A folder that does not exist changes nothing, and a first skin that fails leaves empty
    // slots.
    ApplySkin(t.app(), t.dir.filePath("gone/"));
    QCOMPARE(colourOf(bar->Image4), QColor(Qt::blue).rgb());
    // A separate program whose bar has never had a skin, so there is no earlier picture to fall
    // back on.
    TestApp fresh;
    ApplySkin(fresh.app(), fresh.dir.filePath("gone/"));
    QVERIFY(fresh.app().existingForm1());
    QVERIFY(fresh.app().existingForm1()->backgroundPicture().isNull());
    QVERIFY(fresh.app().existingForm1()->Picture1->picture().isNull());
}

void SkinsTest::picturesOfOtherSizes() {
    TestApp t;
    const QString folder = makeSkin(t.dir, "odd", Qt::gray);
    writeBitmap(folder + "/kb_back.bmp", {120, 10}, Qt::gray);
    writeBitmap(folder + "/kb_sb1.bmp", {20, 16}, Qt::gray);
    writeBitmap(folder + "/kb_mb1.bmp", {9, 18}, Qt::gray);
    ApplySkin(t.app(), folder + "/");
    Form1* bar = t.app().existingForm1();
    QCOMPARE(bar->backgroundPicture().size(), QSize(120, 10));
    QCOMPARE(bar->size(), QSize(400, 20)); // the bar keeps its size
    // The corner stays at 360, 4 and the size follows the picture: the 20 x 16 bitmap gives a 20 x
    // 16 box.
    QCOMPARE(bar->Picture1->geometry(), QRect(360, 4, 20, 16));
    QCOMPARE(bar->Picture2->geometry(), QRect(4, 4, 9, 18));
    // A larger background is kept whole and cut at the bar's edge when drawn.
    writeBitmap(folder + "/kb_back.bmp", {800, 40}, Qt::gray);
    // The same folder is applied again, so the file must be read anew for the 800 x 40 background
    // to arrive.
    ApplySkin(t.app(), folder + "/");
    QCOMPARE(bar->backgroundPicture().size(), QSize(800, 40));
    QCOMPARE(bar->size(), QSize(400, 20));
}

void SkinsTest::hostileFilesLeaveTheSlot_data() {
    QTest::addColumn<QByteArray>("content");
    QImage good(400, 20, QImage::Format_Indexed8);
    // With 256 table entries the file holds 14 + 40 bytes of headers, 256 x 4 = 1024 bytes of
    // colours and 400 x 20 = 8000 bytes of pixels, 9078 in all. The rows below cut or patch this
    // layout by offset.
    good.setColorCount(256);
    good.fill(3);
    QByteArray bmp;
    {
        // The buffer writes into bmp through a pointer, so the inner scope ends its use before the
        // rows below take copies.
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        good.save(&buffer, "BMP");
    }
    QTest::newRow("empty") << QByteArray();
    // The bytes do not begin with "BM", so the content is not recognisable as a bitmap at all.
    QTest::newRow("garbage") << QByteArray(5000, '\xA7');
    // 54 bytes are the 14-byte file header and the 40-byte information header; the colour table
    // and the pixels are gone.
    QTest::newRow("header only") << bmp.left(54);
    // Half of 9078 is 4539. The pixels begin at 54 + 1024 = 1078, so headers and colours are whole
    // and the data stops during the ninth row.
    QTest::newRow("truncated pixels") << bmp.left(bmp.size() / 2);
    // 60000 x 60000 at 8 bits in the header: 3.6 GB if decoded.
    QByteArray huge = bmp;
    // In a bitmap file the width is a little-endian 32-bit number at offset 18, and the height
    // follows at 22.
    qToLittleEndian<qint32>(60000, huge.data() + 18);
    qToLittleEndian<qint32>(60000, huge.data() + 22);
    QTest::newRow("huge dimensions") << huge;
    QByteArray negative = bmp;
    // A negative height is a legal way to mark top-down rows, but a negative width has no meaning.
    qToLittleEndian<qint32>(-5, negative.data() + 18);
    QTest::newRow("negative width") << negative;
    QByteArray badBits = bmp;
    // Offset 28 holds the bits per pixel, and 7 is not a depth the format knows.
    qToLittleEndian<quint16>(7, badBits.data() + 28);
    QTest::newRow("bad bit count") << badBits;
}

void SkinsTest::hostileFilesLeaveTheSlot() {
    QFETCH(QByteArray, content);
    TestApp t;
    const QString folder = makeSkin(t.dir, "ok", Qt::red);
    ApplySkin(t.app(), folder + "/");
    const QString bad = makeSkin(t.dir, "bad", Qt::blue);
    // Replaces just the background; the other four files of this folder stay valid and blue.
    writeBytes(bad + "/kb_back.bmp", content);
    ApplySkin(t.app(), bad + "/");
    Form1* bar = t.app().existingForm1();
    QCOMPARE(colourOf(bar->backgroundPicture()), QColor(Qt::red).rgb());
    QCOMPARE(colourOf(bar->Image1), QColor(Qt::blue).rgb()); // the next load stands alone
}

void SkinsTest::otherFormatsUnderTheSameNames() {
    TestApp t;
    const QString folder = makeSkin(t.dir, "png", Qt::red, {"kb_mb1.bmp"});
    QImage image(400, 20, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    // PNG data under a .bmp name: the picture is expected to load, so the content decides the
    // format and not the extension.
    QVERIFY(image.save(folder + "/kb_back.bmp", "PNG"));
    // The path exists but cannot be read as a picture, so Image1 stays empty while kb_mb1.bmp,
    // loaded later, still arrives.
    QDir().mkpath(folder + "/kb_sb1.bmp/"); // a folder under a skin file's name
    ApplySkin(t.app(), folder + "/");
    Form1* bar = t.app().existingForm1();
    QCOMPARE(colourOf(bar->backgroundPicture()), QColor(Qt::darkGreen).rgb());
    QVERIFY(bar->Image1.isNull());
    QCOMPARE(colourOf(bar->Image3), QColor(Qt::red).rgb());
}

void SkinsTest::everyBitmapLayoutLoads_data() {
    using kbtest::BitmapLayout;
    QTest::addColumn<BitmapLayout>("layout");
    // bits, compression, top-down, header size
    QTest::newRow("1 bit") << BitmapLayout{1, kbtest::kRgb, false, 40};
    QTest::newRow("1 bit, top-down") << BitmapLayout{1, kbtest::kRgb, true, 40};
    QTest::newRow("4 bits") << BitmapLayout{4, kbtest::kRgb, false, 40};
    QTest::newRow("4 bits, top-down") << BitmapLayout{4, kbtest::kRgb, true, 40};
    QTest::newRow("8 bits") << BitmapLayout{8, kbtest::kRgb, false, 40};
    QTest::newRow("8 bits, top-down") << BitmapLayout{8, kbtest::kRgb, true, 40};
    // The 12-byte header stores its height without a sign, so it has no way to mark top-down rows.
    // That is why the OS/2 rows come in one direction.
    QTest::newRow("8 bits, OS/2 header") << BitmapLayout{8, kbtest::kRgb, false, 12};
    // The format does not allow run-length compression with top-down rows, so RLE4 and RLE8 are
    // tested bottom-up alone.
    QTest::newRow("RLE4") << BitmapLayout{4, kbtest::kRle4, false, 40};
    QTest::newRow("RLE8") << BitmapLayout{8, kbtest::kRle8, false, 40};
    QTest::newRow("16 bits 5-5-5") << BitmapLayout{16, kbtest::kRgb, false, 40};
    QTest::newRow("16 bits 5-5-5, top-down") << BitmapLayout{16, kbtest::kRgb, true, 40};
    QTest::newRow("16 bits, bit fields") << BitmapLayout{16, kbtest::kBitFields, false, 40};
    QTest::newRow("16 bits, bit fields, top-down")
        << BitmapLayout{16, kbtest::kBitFields, true, 40};
    QTest::newRow("24 bits") << BitmapLayout{24, kbtest::kRgb, false, 40};
    QTest::newRow("24 bits, top-down") << BitmapLayout{24, kbtest::kRgb, true, 40};
    QTest::newRow("24 bits, OS/2 header") << BitmapLayout{24, kbtest::kRgb, false, 12};
    QTest::newRow("24 bits, V5 header, top-down") << BitmapLayout{24, kbtest::kRgb, true, 124};
    QTest::newRow("32 bits") << BitmapLayout{32, kbtest::kRgb, false, 40};
    QTest::newRow("32 bits, top-down") << BitmapLayout{32, kbtest::kRgb, true, 40};
    QTest::newRow("32 bits, bit fields, top-down")
        << BitmapLayout{32, kbtest::kBitFields, true, 40};
    QTest::newRow("32 bits, bit fields, V4 header")
        << BitmapLayout{32, kbtest::kBitFields, false, 108};
}

void SkinsTest::everyBitmapLayoutLoads() {
    QFETCH(kbtest::BitmapLayout, layout);
    QTemporaryDir dir;
    const QString path = dir.filePath("kb_mb1.bmp");
    // An odd width, so that rows need padding and the last byte of a row is part-filled.
    const QSize size(15, 14);
    // The colours differ by 255 in each channel, so the tolerance below cannot confuse them, and
    // red and blue read in the wrong order would match neither.
    const QRgb first = qRgb(255, 0, 0), second = qRgb(0, 255, 255);
    // At a width of 15, a 1-bit row fills 2 bytes and is padded to 4, a 4-bit row fills 8 with
    // half a byte unused, and a 24-bit row grows from 45 to 48.
    writeBytes(path, kbtest::bitmapBytes(layout, size, first, second));
    const QImage image = loadSkinPicture(path).toImage();
    QCOMPARE(image.size(), size);
    // Allows a difference of up to 8 per channel, since 16-bit layouts lose precision: a full
    // 5-bit value, 31, may come back as 31 x 8 = 248, which is 7 short of 255.
    auto near = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) < 9 && qAbs(qGreen(a) - qGreen(b)) < 9 &&
               qAbs(qBlue(a) - qBlue(b)) < 9;
    };
    // The picture is a 2 x 2 checkerboard that changes colour between 6 and 7 in both directions.
    // The first colour fills the top left and bottom right, so a picture flipped one way shows the
    // wrong colour here.
    for (QPoint p : {QPoint(0, 0), QPoint(14, 13), QPoint(6, 6), QPoint(7, 7)})
        QVERIFY2(near(image.pixel(p), first),
                 qPrintable(QString("at %1,%2").arg(p.x()).arg(p.y())));
    // The other two quarters. Together with the points above, this tests all four corners and the
    // four pixels around the centre.
    for (QPoint p : {QPoint(14, 0), QPoint(0, 13), QPoint(7, 6), QPoint(6, 7)})
        QVERIFY2(near(image.pixel(p), second),
                 qPrintable(QString("at %1,%2").arg(p.x()).arg(p.y())));
}

// Pictures stored top-down, as many editors write them: the folder check calls the folder
// complete, and every slot shows its picture.
void SkinsTest::topDownFolderIsCompleteAndShown() {
    TestApp t;
    const QString folder = t.dir.filePath("topdown");
    QDir().mkpath(folder);
    for (const QString& file : kBitmaps)
        writeBytes(folder + "/" + file,
                   kbtest::bitmapBytes({24, kbtest::kRgb, true, 40}, standardSize(file),
                                       qRgb(0, 0, 128), qRgb(0, 0, 128)));
    LabelsView view;
    CheckSkinFolder(t.app(), folder, view);
    // The folder has no information file, and this text says so. Had a bitmap been counted as
    // missing, the message with the number of missing pictures would stand here instead.
    QCOMPARE(view.label9_, QStringLiteral("スキン情報がありません"));
    ApplySkin(t.app(), folder + "/");
    Form1* bar = t.app().existingForm1();
    const QRgb navy = qRgb(0, 0, 128);
    QCOMPARE(bar->backgroundPicture().size(), QSize(400, 20));
    QCOMPARE(colourOf(bar->backgroundPicture()), navy);
    for (const QPixmap* p : {&bar->Image1, &bar->Image2, &bar->Image3, &bar->Image4})
        QCOMPARE(colourOf(*p), navy);
    QCOMPARE(colourOf(bar->Picture1->picture()), navy);
    QCOMPARE(colourOf(bar->Picture2->picture()), navy);
}

void SkinsTest::addyenmark_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // The separator is the one the platform's users write.
    const QString sep(kPathSeparator);
    // A text that is nothing but the separator already ends in one, so it is not doubled.
    QTest::newRow("root") << sep << sep;
    QTest::newRow("folder") << "/home/u/skins"
                            << "/home/u/skins" + sep;
    QTest::newRow("already ends in one") << "/home/u/skins" + sep << "/home/u/skins" + sep;
    // Empty text is not a special case: it does not end in a separator, so it becomes one.
    QTest::newRow("empty") << "" << sep;
    QTest::newRow("only the last one counts") << "/a" + sep + sep << "/a" + sep + sep;
}

void SkinsTest::addyenmark() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(Addyenmark(path), expected);
}

void SkinsTest::checkSkinFolder_data() {
    QTest::addColumn<QStringList>("bitmaps");
    QTest::addColumn<QByteArray>("info"); // empty: no information file
    QTest::addColumn<QString>("label9");
    QTest::addColumn<QString>("label14");
    QTest::newRow("no information file") << kBitmaps << QByteArray() << "スキン情報がありません"
                                         << "";
    QTest::newRow("name and author")
        << kBitmaps << QByteArray("[General]\r\nName=Blue\r\nAuthor=Ann\r\n") << "Blue"
        << "Created by Ann";
    QTest::newRow("name without author")
        << kBitmaps << QByteArray("[General]\r\nName=Blue\r\n") << "Blue"
        << "";
    // The two labels are filled independently: a missing name gives the fallback text, yet the
    // author still appears.
    QTest::newRow("author without name")
        << kBitmaps << QByteArray("[General]\r\nAuthor=Ann\r\n") << "スキン情報がありません"
        << "Created by Ann";
    // Each character takes two bytes here. The second byte may look like ASCII, as 0x52 ("R") does
    // in the first character of the author, so the bytes must be decoded in pairs.
    QTest::newRow("code page 932")
        << kBitmaps << QByteArray("[General]\r\nName=\x90\xC2\r\nAuthor=\x8E\x52\x93\x63\r\n")
        << "青"
        << "Created by 山田";
    QTest::newRow("markup stays text")
        << kBitmaps << QByteArray("[General]\nName=<b>x</b>\nAuthor=<img src=a>\n") << "<b>x</b>"
        << "Created by <img src=a>";
    // mid(1) leaves out kb_back.bmp. The count of missing pictures takes precedence over the name,
    // so "x" does not appear.
    QTest::newRow("one missing") << kBitmaps.mid(1) << QByteArray("[General]\nName=x\n")
                                 << "必要な画像データが 1個足りません"
                                 << "";
    // With an empty list makeSkin still creates the folder, so this row is about an empty folder
    // and not an absent one.
    QTest::newRow("all missing") << QStringList() << QByteArray()
                                 << "必要な画像データが 5個足りません"
                                 << "";
}

void SkinsTest::checkSkinFolder() {
    QFETCH(QStringList, bitmaps);
    QFETCH(QByteArray, info);
    QFETCH(QString, label9);
    QFETCH(QString, label14);
    TestApp t;
    const QString folder = makeSkin(t.dir, "skin", Qt::red, bitmaps);
    if (!info.isEmpty()) writeBytes(folder + "/kb_skin.txt", info);
    LabelsView view;
    CheckSkinFolder(t.app(), folder, view); // the folder as the folder list holds it
    QCOMPARE(view.label9_, label9);
    QCOMPARE(view.label14, label14);
    QVERIFY(t.fake.boxes.shown.isEmpty());
    QVERIFY(!t.app().existingForm1()); // it only looks
}

void SkinsTest::missingFilesKeepTheAuthorLine() {
    TestApp t;
    const QString good = makeSkin(t.dir, "good", Qt::red);
    writeBytes(good + "/kb_skin.txt", "[General]\nName=Good\nAuthor=Ann\n");
    const QString partial =
        makeSkin(t.dir, "partial", Qt::red, {"kb_back.bmp", "kb_sb1.bmp", "kb_mb2.bmp"});
    LabelsView view;
    CheckSkinFolder(t.app(), good, view);
    // Uses the same view again on purpose. kb_sb2.bmp and kb_mb1.bmp are missing, which gives the
    // 2 in label9, while label14 still holds the author of the folder looked at before.
    CheckSkinFolder(t.app(), partial, view);
    QCOMPARE(view.label9_, "必要な画像データが 2個足りません");
    QCOMPARE(view.label14, "Created by Ann");
}

void SkinsTest::hiddenFileCountsAsMissingButLoads() {
    TestApp t;
    const QString folder = makeSkin(t.dir, "hidden", Qt::red);
    // The skin names its files with the platform's separator.
    t.fake.files.hidden.insert(folder + kPathSeparator + "kb_back.bmp");
    LabelsView view;
    // The file is on the disk but marked hidden in the fake, so the check counts four of five.
    // ApplySkin below loads it all the same.
    CheckSkinFolder(t.app(), folder, view);
    QCOMPARE(view.label9_, "必要な画像データが 1個足りません");
    ApplySkin(t.app(), folder + "/");
    QCOMPARE(colourOf(t.app().existingForm1()->backgroundPicture()), QColor(Qt::red).rgb());
}

void SkinsTest::showSkinInfo() {
    TestApp t;
    const QString folder = makeSkin(t.dir, "info", Qt::red);
    // There is no line for the contact, and the box is expected to show that heading with nothing
    // after it rather than drop it.
    writeBytes(folder + "/kb_skin.txt",
               "[General]\r\nName=Blue\r\nAuthor=Ann\r\nComment=<b>bold</b>\r\n"
               "Hp=https://example.org/\r\n");
    LabelsView view;
    // The box takes its caption from whatever label9 shows, so a text that is not in the
    // information file proves where it came from.
    view.setLabel9("The caption now");
    t.fake.boxes.expect(mb::kIdOk);
    ShowSkinInfo(t.app(), folder, view);
    QCOMPARE(t.fake.boxes.shown.size(), 1);
    const auto& box = t.fake.boxes.shown.first();
    QCOMPARE(box.text, "スキンの情報です。\r\n\r\n製作者 ： Ann\r\nコメント ： <b>bold</b>\r\n"
                       "連絡先 ： \r\nHomePage ： https://example.org/\r\n");
    QCOMPARE(box.flags, 0x40u);
    QCOMPARE(box.caption, "The caption now");
    QCOMPARE(view.label9_, "The caption now"); // it only reads
}

void SkinsTest::showSkinInfoWithoutInformationFile() {
    TestApp t;
    const QString folder = makeSkin(t.dir, "bare", Qt::red);
    LabelsView view;
    view.setLabel9("x");
    t.fake.boxes.expect(mb::kIdOk);
    // This call passes the folder with a slash at its end and the later one without; both forms
    // must lead to the same file.
    ShowSkinInfo(t.app(), folder + "/", view);
    QCOMPARE(t.fake.boxes.shown.size(), 1);
    QCOMPARE(t.fake.boxes.shown.first().text, "スキン情報を参照できません");
    QCOMPARE(t.fake.boxes.shown.first().flags, 0u);
    // The failure box has a fixed caption and ignores the "x" in label9.
    QCOMPARE(t.fake.boxes.shown.first().caption, "Kestrel");
    // A hidden information file is as good as none.
    writeBytes(folder + "/kb_skin.txt", "[General]\nAuthor=Ann\n");
    t.fake.files.hidden.insert(folder + kPathSeparator + "kb_skin.txt");
    t.fake.boxes.expect(mb::kIdOk);
    // The file now exists and names an author, so the same message can come only from its being
    // hidden.
    ShowSkinInfo(t.app(), folder, view);
    QCOMPARE(t.fake.boxes.shown.last().text, "スキン情報を参照できません");
}

// A skin made on Windows may spell its files in any case; the exact name wins when both exist.
void SkinsTest::namesFromWindowsIgnoreCase_data() {
    QTest::addColumn<bool>("upper");    // all upper case, or only the first letters of the parts
    QTest::addColumn<bool>("exactToo"); // a red kb_back.bmp beside the other spelling
    QTest::newRow("upper case") << true << false;
    QTest::newRow("mixed case") << false << false;
    QTest::newRow("exact name first") << true << true;
}
void SkinsTest::namesFromWindowsIgnoreCase() {
    QFETCH(bool, upper);
    QFETCH(bool, exactToo);
    TestApp t;
    // Turns "kb_back.bmp" into "KB_BACK.BMP" or "Kb_Back.Bmp". The name is taken by value, so the
    // list it came from is not changed.
    auto spelt = [upper](QString name) {
        if (upper) return name.toUpper();
        // Raises a letter at the start or after "_" or ".". Testing i == 0 first keeps name[i - 1]
        // in range, and those two marks have no upper case, so changing the text in place does not
        // disturb the test.
        for (qsizetype i = 0; i < name.size(); ++i)
            if (i == 0 || name[i - 1] == '_' || name[i - 1] == '.') name[i] = name[i].toUpper();
        return name;
    };
    QStringList names;
    for (const QString& b : kBitmaps)
        names << spelt(b);
    // standardSize does not recognise these spellings, so all five bitmaps are 14 x 14. That does
    // no harm, as the test compares colours and not sizes.
    const QString folder = makeSkin(t.dir, "win", Qt::blue, names);
    writeBytes(folder + "/" + spelt("kb_skin.txt"), "[General]\r\nName=Win\r\nAuthor=Ann\r\n");
    // Where the file system ignores case, this overwrites the blue background instead of adding a
    // second file; red is the right answer either way.
    if (exactToo) writeBitmap(folder + "/kb_back.bmp", {400, 20}, Qt::red);
    LabelsView view;
    CheckSkinFolder(t.app(), folder, view);
    QCOMPARE(view.label9_, "Win");
    QCOMPARE(view.label14, "Created by Ann");
    ApplySkin(t.app(), folder + "/");
    Form1* bar = t.app().existingForm1();
    QCOMPARE(colourOf(bar->backgroundPicture()), QColor(exactToo ? Qt::red : Qt::blue).rgb());
    // The background is left out because it may be red. The buttons have no exactly named file in
    // any row, so they must be blue throughout.
    const std::initializer_list<const QPixmap*> buttons{&bar->Image1,
                                                        &bar->Image2,
                                                        &bar->Image3,
                                                        &bar->Image4,
                                                        &bar->Picture1->picture(),
                                                        &bar->Picture2->picture()};
    for (const QPixmap* p : buttons)
        QCOMPARE(colourOf(*p), QColor(Qt::blue).rgb());
    t.fake.boxes.expect(mb::kIdOk);
    ShowSkinInfo(t.app(), folder, view);
    QVERIFY(t.fake.boxes.shown.last().text.contains("製作者 ： Ann"));
}

// Supplies main() with the application object that widgets and pixmaps need before they can be
// created. The .moc file is included below because the Q_OBJECT class is defined in this source
// file and not in a header.
QTEST_MAIN(SkinsTest)
#include "test_skins.moc"
