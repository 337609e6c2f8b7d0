/*
 * Each navigation call first closes the dialog held in m_dialog, then emits a signal carrying the
 * request. close() is the exception: it stops after closing a dialog, so one call never takes both
 * dialog and screen.
 */
#include "app/app_navigator.h"

Navigator::Navigator(QObject *parent)
    : QObject(parent)
{
}

void Navigator::open(const QString &route, const QVariant &argument)
{
    closeDialog();
    emit openRequested(route, argument);
}

void Navigator::openInPlace(const QString &route, const QVariant &argument)
{
    closeDialog();
    emit openInPlaceRequested(route, argument);
}

void Navigator::backToOrOpenInPlace(const QString &route, const QVariant &argument)
{
    closeDialog();
    emit backToOrOpenInPlaceRequested(route, argument);
}

void Navigator::backToStart()
{
    closeDialog();
    emit backToStartRequested();
}

void Navigator::close()
{
    if (m_dialog) {
        closeDialog();
        return;
    }
    emit closeRequested();
}

void Navigator::closeToBottom()
{
    closeDialog();
    emit closeToBottomRequested();
}

void Navigator::showNotice(const QString &text)
{
    emit noticeRequested(text);
}

void Navigator::setNoticeHeight(qreal height)
{
    // The comparison is relative, so against 0 even 1e-13 would count as a change; adding 1 to
    // both sides makes them equal.
    if (qFuzzyCompare(m_noticeHeight + 1, height + 1))
        return;
    m_noticeHeight = height;
    emit noticeHeightChanged();
}

void Navigator::dialogOpened(QObject *dialog)
{
    m_dialog = dialog;
}

void Navigator::dialogClosed(QObject *dialog)
{
    // A late report from an earlier dialog must not clear a newer one.
    if (m_dialog == dialog)
        m_dialog = nullptr;
}

void Navigator::closeDialog()
{
    if (QObject *dialog = m_dialog) {
        // Cleared before the call, so a dialogClosed() or closeDialog() made during close finds
        // nothing left to do.
        m_dialog = nullptr;
        QMetaObject::invokeMethod(dialog, "close");
    }
}
