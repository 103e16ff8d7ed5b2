/*
 * Moves one launch button's settings between the store and a ButtonRecord, and builds the name a
 * screen reader speaks. Reading and writing go through the same four schema keys, and the colour
 * passes through signed 32-bit decimal text.
 */
#include "base/button_record.h"

#include "base/colours.h"
#include "base/settings_store.h"
#include "base/store_schema.h"
#include "base/value_conv.h"

namespace kb {

ButtonRecord readButtonRecord(SettingsStore& store, const QString& section, const QString& number) {
    ButtonRecord r;
    r.name = store.read(section, schema::appNameKey(number));
    r.path = store.read(section, schema::appPathKey(number));
    r.comment = store.read(section, schema::commentKey(number));
    r.colour = readButtonColour(store, section, number);
    return r;
}

std::uint32_t readButtonColour(SettingsStore& store, const QString& section,
                               const QString& number) {
    const QString stored =
        store.read(section, schema::btnColorKey(number), schema::kDefaultBtnColor);
    // A leading number beyond 32 bits shows the button face, like a missing key.
    const std::int32_t c = roundTo32(leadingNumber(stored)).value_or(-1);
    // The value -1 stands for "no usable colour", so a stored -1 gives the button face too. Other
    // negative numbers keep their bits: -2147483633 becomes 0x8000000F.
    return c == -1 ? kButtonFace : static_cast<std::uint32_t>(c);
}

void writeButtonRecord(SettingsStore& store, const QString& section, const QString& number,
                       const ButtonRecord& record) {
    // Has to stay in scope until the last write, so that the four keys form one action.
    StoreAction action(store);
    store.write(section, schema::appNameKey(number), record.name);
    store.write(section, schema::appPathKey(number), record.path);
    store.write(section, schema::commentKey(number), record.comment);
    store.write(section, schema::btnColorKey(number),
                integerText(static_cast<std::int32_t>(record.colour)));
}

QString launchButtonSpokenName(int number, const QString& name, const QString& path) {
    // With number 3, no name and the path /bin/ls, the result is "3: /bin/ls".
    const QString shown = name.isEmpty() ? path : name;
    if (shown.isEmpty()) return QString::number(number) + QStringLiteral(" (未設定)");
    return QString::number(number) + QStringLiteral(": ") + shown;
}

} // namespace kb
