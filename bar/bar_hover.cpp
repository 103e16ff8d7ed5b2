#include "app/module1.h"
#include "bar/launcher_bar.h"
#include "base/store_schema.h"

namespace kb {

void Form1::Mainbtn_MouseMove(int index) {
    const QString section = app_.CurPageSection();
    const QString number = QString::number(index + 1);
    const QString name = app_.ReadSetting(section, schema::appNameKey(number));
    if (app_.TipIndex != index) TipShown = 0;
    // Once shown, the tip stays as it is while the pointer stays on its button; an open tip
    // also stays over a button without a name.
    if (name.isEmpty() || TipShown == 1) return;
    const QString path = app_.ReadSetting(section, schema::appPathKey(number));
    const QString comment = app_.ReadSetting(section, schema::commentKey(number));
    app_.TipIndex = static_cast<std::int16_t>(index);
    app_.ShowTip(name, path, comment);
    TipShown = 1;
    keyboardTip_ = false;
}

void Form1::Background_MouseMove() {
    app_.ShowTip({}, {}, {});
    TipShown = 0;
    keyboardTip_ = false;
}

} // namespace kb
