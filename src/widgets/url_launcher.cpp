/*
 * Passes a URL to the desktop's handler; a refusal becomes one log line and false.
 */
#include "widgets/url_launcher.h"

#include "util/log_categories.h"

#include <QDesktopServices>
#include <QtDebug>

bool UrlLauncher::launch(const QUrl &url)
{
    if (QDesktopServices::openUrl(url))
        return true;
    qCWarning(uiLog).noquote() << QStringLiteral("Could not launch ") + url.toString();
    return false;
}
