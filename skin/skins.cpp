/*
 * Dresses the launcher bar in a skin and reports what a skin folder holds. ApplySkin and
 * ApplyBuiltInSkin run the same loop over a fixed slot table and differ only in the loader they
 * hand it, one reading files and the other built-in bitmaps. CheckSkinFolder and ShowSkinInfo
 * leave the bar alone: they look at the files and write to the dialog through SkinInfoView. File
 * names are resolved by skinFilePath, so a difference in case does not make a picture missing.
 */
#include "skin/skins.h"

#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "platform/file_facts.h"
#include "platform/message_boxes.h"
#include "platform/path_separator.h"
#include "resources/resources.h"
#include "skin/skin_files.h"
#include "skin/skin_picture.h"
#include "ui/picture_box.h"

#include <array>
#include <functional>

namespace kb {

namespace {

const QString kBack = QStringLiteral("kb_back.bmp");
const QString kSettingsUp = QStringLiteral("kb_sb1.bmp");
const QString kSettingsDown = QStringLiteral("kb_sb2.bmp");
const QString kMenuUp = QStringLiteral("kb_mb1.bmp");
const QString kMenuDown = QStringLiteral("kb_mb2.bmp");
const QString kInfo = QStringLiteral("kb_skin.txt");
const QString kGeneral = QStringLiteral("General");

enum class Slot { Background, Image1, Picture1, Image2, Image3, Picture2, Image4 };

struct SlotSource {
    Slot slot;
    // A reference, so it must name a string that outlives the table, as the constants above do.
    const QString& file;
    int bitmap;
};

// The order every skin operation fills the slots in; the up pictures go to their holder and
// to the visible button, each loaded on its own.
const std::array<SlotSource, 7> kSlots{{
    {Slot::Background, kBack, 1000},
    {Slot::Image1, kSettingsUp, 1001},
    {Slot::Picture1, kSettingsUp, 1001},
    {Slot::Image2, kSettingsDown, 1002},
    {Slot::Image3, kMenuUp, 1003},
    {Slot::Picture2, kMenuUp, 1003},
    {Slot::Image4, kMenuDown, 1004},
}};

// The slots share no common type: some are plain pixmap members, others are set through a call. A
// new Slot needs a case here as well as a row in the table.
void place(Form1& bar, Slot slot, const QPixmap& picture) {
    switch (slot) {
    case Slot::Background:
        bar.setBackgroundPicture(picture);
        break;
    case Slot::Image1:
        bar.Image1 = picture;
        break;
    case Slot::Picture1:
        bar.Picture1->setPicture(picture);
        break;
    case Slot::Image2:
        bar.Image2 = picture;
        break;
    case Slot::Image3:
        bar.Image3 = picture;
        break;
    case Slot::Picture2:
        bar.Picture2->setPicture(picture);
        break;
    case Slot::Image4:
        bar.Image4 = picture;
        break;
    }
}

// Slots are filled independently, with no rollback. If a folder holds only a readable kb_back.bmp,
// the background changes and the other six slots keep their previous pictures.
void fillSlots(Module1& app, const std::function<QPixmap(const SlotSource&)>& load) {
    // Reaching the bar creates it, so its own creation steps run before any picture is set.
    Form1* bar = app.form1();
    for (const SlotSource& source : kSlots) {
        QPixmap picture = load(source);
        if (!picture.isNull()) // a load that fails leaves the slot as it was
            place(*bar, source.slot, picture);
    }
}

// The path comes back even when no such file exists, so a caller that needs the file must test for
// it.
QString infoFile(const QString& folder) {
    return skinFilePath(Addyenmark(folder), kInfo);
}

} // namespace

// The caller supplies the separator: "a/b/" leads to "a/b/kb_back.bmp", but "a/b" leads to
// "a/bkb_back.bmp".
void ApplySkin(Module1& app, const QString& folder) {
    fillSlots(app,
              [&](const SlotSource& s) { return loadSkinPicture(skinFilePath(folder, s.file)); });
}

void ApplyBuiltInSkin(Module1& app) {
    fillSlots(app, [](const SlotSource& s) { return builtInBitmap(s.bitmap); });
}

// An empty path becomes the separator alone.
QString Addyenmark(const QString& path) {
    if (path.endsWith(kPathSeparator)) return path;
    return path + kPathSeparator;
}

void CheckSkinFolder(Module1& app, const QString& folder, SkinInfoView& view) {
    const QString base = Addyenmark(folder);
    int missing = 0;
    // Counts the five distinct files, not the seven slots, as two files serve two slots each. Only
    // their presence is tested, so a folder that passes can still hold a picture that ApplySkin
    // fails to load.
    for (const QString* name : {&kBack, &kSettingsUp, &kSettingsDown, &kMenuUp, &kMenuDown}) {
        if (!app.platform().files->isPlainFile(skinFilePath(base, *name), true)) ++missing;
    }
    if (missing > 0) {
        view.setLabel9(QStringLiteral("必要な画像データが ") + QString::number(missing) +
                       QStringLiteral("個足りません"));
        return;
    }
    const QString info = infoFile(folder);
    const QString name = app.GetProfileText(kGeneral, QStringLiteral("Name"), info);
    QString author = app.GetProfileText(kGeneral, QStringLiteral("Author"), info);
    // The prefix is added only to a real name, so a skin without an author gets an empty label.
    if (!author.isEmpty()) author.prepend(QStringLiteral("Created by "));
    view.setLabel9(name.isEmpty() ? QStringLiteral("スキン情報がありません") : name);
    view.setLabel14(author);
}

void ShowSkinInfo(Module1& app, const QString& folder, SkinInfoView& view) {
    const QString info = infoFile(folder);
    // Without the information file there is nothing to look up, so the user gets a plain notice
    // instead of a list of blank fields.
    if (!app.platform().files->isPlainFile(info, true)) {
        app.platform().boxes->show(view.window(), QStringLiteral("スキン情報を参照できません"),
                                   mb::kOk);
        return;
    }
    const QString author = app.GetProfileText(kGeneral, QStringLiteral("Author"), info);
    const QString comment = app.GetProfileText(kGeneral, QStringLiteral("Comment"), info);
    const QString contact = app.GetProfileText(kGeneral, QStringLiteral("Contact"), info);
    const QString homePage = app.GetProfileText(kGeneral, QStringLiteral("Hp"), info);
    const QString crlf = QStringLiteral("\r\n");
    // Each heading is printed even if its value is empty, which keeps the layout the same for
    // every skin.
    const QString text =
        QStringLiteral("スキンの情報です。") + crlf + crlf + QStringLiteral("製作者 ： ") + author +
        crlf + QStringLiteral("コメント ： ") + comment + crlf + QStringLiteral("連絡先 ： ") +
        contact + crlf + QStringLiteral("HomePage ： ") + homePage + crlf;
    // The skin's name is not read again: label 9's text is passed as it stands, so the dialog
    // should have run CheckSkinFolder for this folder first.
    app.platform().boxes->show(view.window(), text, mb::kOk | mb::kIconInformation, view.label9());
}

} // namespace kb
