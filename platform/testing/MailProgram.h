#pragma once
// MailProgram: stands for the user's mail program. While it is Installed() the desktop
// hands it every mailto: link, which it records; the destructor hands the links back
// to the desktop, which has no mail program of its own in a headless test.

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace platform::testing {

class MailProgram : public QObject {
    Q_OBJECT
public:
    ~MailProgram() override { Uninstall(); }

    void Install()
    {
        received.clear();
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), this, "open");
    }
    static void Uninstall() { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }

    // The links received, as the desktop wrote them.
    QStringList Links() const
    {
        QStringList links;
        for (const QUrl& url : received)
            links << url.toString(QUrl::FullyEncoded);
        return links;
    }

    QList<QUrl> received;

public Q_SLOTS:
    void open(const QUrl& url) { received << url; }
};

} // namespace platform::testing
