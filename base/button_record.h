#pragma once

#include <QString>
#include <cstdint>

namespace kb {

class SettingsStore;

// The four stored keys of one launch button, as the button editor shows and saves them.
struct ButtonRecord {
    QString name;
    QString path;
    QString comment;          // CR LF line breaks, as stored
    std::uint32_t colour = 0; // a stored colour: plain, or a system colour reference
};

// Reads button `number` (its decimal text) of a page section. A missing or unreadable colour
// reads as the button face, as on the bar.
ButtonRecord readButtonRecord(SettingsStore& store, const QString& section, const QString& number);

// The colour alone, read the same way.
std::uint32_t readButtonColour(SettingsStore& store, const QString& section, const QString& number);

// Writes the four keys, name, path, comment and colour, as one action: the colour as signed
// 32-bit integer text.
void writeButtonRecord(SettingsStore& store, const QString& section, const QString& number,
                       const ButtonRecord& record);

// What a screen reader says for launch button n: "n: name" for a configured button (the path
// stands in for a missing name), "n (未設定)" for an empty one.
QString launchButtonSpokenName(int number, const QString& name, const QString& path);

} // namespace kb
