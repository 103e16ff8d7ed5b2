#include "base/button_search.h"

#include "base/settings_store.h"
#include "base/store_schema.h"

#include <array>

namespace kb {

namespace {

constexpr char16_t kHiraganaFirst = u'\u3041'; // ぁ
constexpr char16_t kHiraganaLast = u'\u3096';  // ゖ
constexpr char16_t kIterationMark = u'\u309D'; // ゝ
constexpr char16_t kVoicedIterationMark = u'\u309E';
constexpr char16_t kKatakanaOffset = 0x60;

// The keys of every page and button, made once: a search reads 800 names a keystroke.
struct Keys {
    std::array<QString, schema::kPages> sections;
    std::array<QString, schema::kButtonsPerPage> names;
    Keys() {
        for (int p = 0; p < schema::kPages; ++p)
            sections[p] = schema::pageSection(p + 1);
        for (int n = 0; n < schema::kButtonsPerPage; ++n)
            names[n] = schema::appNameKey(n + 1);
    }
};

const Keys& keys() {
    static const Keys k;
    return k;
}

} // namespace

QString searchFolded(const QString& text) {
    // Compatibility decomposition takes full-width and half-width forms to one form and joins a
    // half-width sound mark to its kana; case folding after it, since it can make capitals.
    QString folded = text.normalized(QString::NormalizationForm_KC).toCaseFolded();
    for (QChar& c : folded) {
        const char16_t u = c.unicode();
        if ((u >= kHiraganaFirst && u <= kHiraganaLast) || u == kIterationMark ||
            u == kVoicedIterationMark)
            c = QChar(static_cast<char16_t>(u + kKatakanaOffset));
    }
    return folded;
}

QList<ButtonPlace> findButtons(SettingsStore& store, const QString& text, ButtonPlace origin) {
    const QString wanted = searchFolded(text);
    if (wanted.isEmpty()) return {};
    const Keys& k = keys();
    constexpr int total = schema::kPages * schema::kButtonsPerPage;
    const int page = qBound(1, origin.page, schema::kPages) - 1;
    const int index = qBound(0, origin.index, schema::kButtonsPerPage - 1);
    const int start = page * schema::kButtonsPerPage + index;
    QList<ButtonPlace> starting, containing;
    for (int step = 0; step < total; ++step) {
        const int at = (start + step) % total;
        const int p = at / schema::kButtonsPerPage, n = at % schema::kButtonsPerPage;
        const QString name = store.read(k.sections[p], k.names[n]);
        if (name.isEmpty()) continue;
        const QString folded = searchFolded(name);
        if (folded.startsWith(wanted))
            starting.append({p + 1, n});
        else if (folded.contains(wanted))
            containing.append({p + 1, n});
    }
    return starting + containing;
}

} // namespace kb
