#pragma once

#include <QString>

// The key-value file "VLMR" in the user's documents folder. It is created holding an empty JSON
// object and nothing reads or writes it yet; a failure to create it affects nothing else.
class LocalStrageProvider
{
public:
    explicit LocalStrageProvider(QString directory);

    static constexpr auto storeName = "VLMR";
    QString path() const { return m_path; }
    bool isOpen() const { return m_open; }

private:
    QString m_path;
    bool m_open = false;
};

// The shared store in QStandardPaths::DocumentsLocation, created on first use.
LocalStrageProvider &lsProvider();
