#pragma once

class QWidget;

namespace kb {

// Makes a widget that acts as a button without being a QAbstractButton (a picture box, a
// colour swatch) show to assistive tools as a push button whose press action emits the
// widget's clicked() signal.
void exposeAsPushButton(QWidget* widget);

} // namespace kb
