#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace kb {

// The conversions that the store's readers apply to stored text, and the forms values are
// written in. Stored texts are often hand-edited, so none of the readers may throw.

// The number that the text's leading characters spell: an optional sign, digits, an optional
// point and digits, an optional exponent (E or D), or &H / &O for hexadecimal / octal. Blanks,
// tabs and line feeds are ignored anywhere. 0 when the text does not begin with a number.
// Hexadecimal and octal values that fit 16 bits read as signed 16-bit ("&HFFFF" is -1), those
// that fit 32 bits as signed 32-bit ("&H8000000F" is -2147483633).
double leadingNumber(QStringView text);

// Round halves to the even neighbour; nothing when the result does not fit.
std::optional<std::int16_t> roundTo16(double value);
std::optional<std::int32_t> roundTo32(double value);

// The whole text, leading and trailing blanks aside, must be one number. Nothing otherwise,
// the empty text included.
std::optional<double> strictNumber(QStringView text);
std::optional<std::int16_t> strictInt16(QStringView text);
std::optional<std::int32_t> strictInt32(QStringView text);

// The code of the text's first character in code page 932: a single byte as 0 to 255, a
// double-byte character as its two bytes read as a signed 16-bit number. Nothing for the empty
// text.
std::optional<int> characterCode(QStringView text);

// Plain decimal, a minus sign for negatives, no blank or plus sign.
QString integerText(std::int64_t value);
// A single-precision number with at most seven significant digits; whole numbers without a
// point; large and small magnitudes in exponent form ("1.234568E+07", "1E-05").
QString singleText(float value);

} // namespace kb
