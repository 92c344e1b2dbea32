#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <QNetworkReply>

// Fetches one picture from the web in the background for an artwork view. Only https
// addresses are fetched, redirects never drop to plain http, and bodies are bounded; any
// failure simply leaves no image (the view keeps its stand-in). Destroying it abandons the
// transfer.
class RemoteImage : public QObject {
    Q_OBJECT

public:
    explicit RemoteImage(QObject* parent = nullptr);
    ~RemoteImage() override;

    // Starts fetching `url`, abandoning any earlier fetch and its image.
    void load(const QUrl& url);

    [[nodiscard]] QImage image() const { return m_image; }
    [[nodiscard]] bool isLoading() const { return m_reply != nullptr; }

    // Whether an address is one this loader fetches at all.
    [[nodiscard]] static bool isFetchable(const QUrl& url);

Q_SIGNALS:
    // A picture arrived and decoded; image() now returns it.
    void loaded();

private:
    void abandon();
    void received(QNetworkReply* reply);
    void decode(const QByteArray& data);

    QPointer<QNetworkReply> m_reply;
    QImage m_image;
    quint64 m_generation = 0;
};
