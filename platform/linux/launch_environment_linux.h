#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace kb {

// The environment a program started from the bar gets: the bar's own, without the launch
// feedback of any other launch. The toolkit leaves the token of the icon's last activation in
// the bar's environment (and the bar may have inherited one from its own start); a token lets
// one window take the focus once, so it goes only to the launch it was made for.
QProcessEnvironment launchEnvironment(const QString& startupId = QString(),
                                      const QString& activationToken = QString());

} // namespace kb
