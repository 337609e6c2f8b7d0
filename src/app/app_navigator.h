#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The screens' one way to move between routes. It only announces what is wanted; the AppShell that
// holds the page stack carries it out. A confirmation dialog that is open when a navigation
// happens is closed first, so no dialog outlives the screen it was asked over.
class Navigator : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // How much of the window's bottom the transient notice covers at the moment; floating buttons
    // rise above it.
    Q_PROPERTY(qreal noticeHeight READ noticeHeight WRITE setNoticeHeight NOTIFY noticeHeightChanged)

public:
    explicit Navigator(QObject *parent = nullptr);

    // Shows `route` on top of the current screen, which stays underneath with its state.
    Q_INVOKABLE void open(const QString &route, const QVariant &argument = {});
    // Shows `route` in place of the current screen, which is closed.
    Q_INVOKABLE void openInPlace(const QString &route, const QVariant &argument = {});
    // Goes back to the screen just below when it already shows `route` with `argument`; otherwise
    // as openInPlace. A round trip through a screen's neighbours then never stacks copies of it.
    Q_INVOKABLE void backToOrOpenInPlace(const QString &route, const QVariant &argument = {});
    // Leaves a fresh song list as the only screen.
    Q_INVOKABLE void backToStart();
    // Closes the open dialog if there is one, otherwise the current screen.
    Q_INVOKABLE void close();
    // Closes screen after screen until only the bottom-most one remains.
    Q_INVOKABLE void closeToBottom();
    // The transient notice at the bottom, still shown over the screen that follows.
    Q_INVOKABLE void showNotice(const QString &text);

    // Kept by the confirmation dialog, so that close() and the other operations can reach it.
    Q_INVOKABLE void dialogOpened(QObject *dialog);
    Q_INVOKABLE void dialogClosed(QObject *dialog);
    // Closes the open confirmation dialog, if there is one; the screen stays (a confirmed action
    // that failed, whose screen then says why).
    Q_INVOKABLE void closeDialog();

    qreal noticeHeight() const { return m_noticeHeight; }
    void setNoticeHeight(qreal height);

signals:
    void openRequested(const QString &route, const QVariant &argument);
    void openInPlaceRequested(const QString &route, const QVariant &argument);
    void backToOrOpenInPlaceRequested(const QString &route, const QVariant &argument);
    void backToStartRequested();
    void closeRequested();
    void closeToBottomRequested();
    void noticeRequested(const QString &text);
    void noticeHeightChanged();

private:
    QPointer<QObject> m_dialog;
    qreal m_noticeHeight = 0;
};
