/*
 * Passes the form fields' counting and edits to TextRules, repacking an edit as a map with the
 * keys text and cursor.
 */
#include "widgets/field_text.h"

#include "util/text_rules.h"

int FieldText::characterCount(const QString &text)
{
    return TextRules::characterCount(text);
}

QVariantMap FieldText::oneLineEdit(const QString &before, const QString &after, int limit)
{
    const TextRules::FieldEdit edit = TextRules::oneLineEdit(before, after, limit);
    return {{QStringLiteral("text"), edit.text}, {QStringLiteral("cursor"), edit.cursor}};
}
