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
    if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        m_open = file.write(QJsonDocument(QJsonObject()).toJson(QJsonDocument::Compact)) >= 0;
}

LocalStrageProvider &lsProvider()
{
    static LocalStrageProvider provider(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return provider;
}
