#include "widgets/url_launcher.h"

#include <QDesktopServices>
#include <QtDebug>

bool UrlLauncher::launch(const QUrl &url)
{
    if (QDesktopServices::openUrl(url))
        return true;
    qWarning().noquote() << QStringLiteral("Could not launch ") + url.toString();
    return false;
}
