#include "db/localstrage_provider.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

LocalStrageProvider::LocalStrageProvider(QString directory)
    : m_path(QDir(directory).filePath(QString::fromLatin1(storeName)))
{
    if (QFile::exists(m_path)) {
        m_open = true;
        return;
    }
    QDir().mkpath(directory);
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    const QByteArray empty = QJsonDocument(QJsonObject()).toJson(QJsonDocument::Compact);
    m_open = file.write(empty) == empty.size() && file.flush();
    // A store that could not be written whole (a full disk) is not left behind for the next start
    // to take as made.
    // (QFile::remove() on this file would keep it, since its close fails again.)
    if (!m_open) {
        file.close();
        QFile::remove(m_path);
    }
}

LocalStrageProvider &lsProvider()
{
    static LocalStrageProvider provider(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return provider;
}
