/*
 * Tests for the artwork pieces. ConceptArtworkRegion picks a named image and crop rectangle per
 * artwork kind and page, and ConceptArtwork draws such a crop scaled to fill its view and centred.
 * VeskResources loads and caches named images from a bundle folder or from the packaged resources.
 * PluginArtworkView and NewsArtworkView choose between a local crop and a remote picture, and
 * RemoteImage fetches only https addresses with a host. Rendered widgets are checked pixel by
 * pixel against the packaged source images, which `packaged` reads straight from the resource
 * path.
 */
#include "design/ConceptArtwork.h"
#include "design/NewsArtworkView.h"
#include "design/PluginArtworkView.h"
#include "design/RemoteImage.h"
#include "design/VeskResources.h"

#include <QTemporaryDir>
#include <QTest>

using Region = ConceptArtworkRegion;

namespace {

// The image starts transparent, and only DrawChildren is passed, so the window background is not
// painted. Any pixel the widget leaves alone therefore reads alpha 0.
QImage rendered(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Only the colour channels are compared, each within tolerance; alpha is ignored.
bool near(QRgb a, QRgb b, int tolerance) {
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Every image is looked up under the same resource prefix, by name plus ".png".
QImage packaged(const QString& name) {
    return QImage(QStringLiteral(":/Corvexa_CorvexaUI/%1.png").arg(name));
}

// All five artwork kinds, walked by the region test.
const XeloPluginArtwork kKinds[] = {XeloPluginArtwork::magnatrel, XeloPluginArtwork::qx12,
                                    XeloPluginArtwork::glowmere, XeloPluginArtwork::bramblekit,
                                    XeloPluginArtwork::generic};

} // namespace

class ArtworkTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void regionsBorrowTheProductCropWhereTheyShareIt();
    void packagedImagesHaveTheirSourceSizes();
    void cropFillsTheViewCentred_data();
    void cropFillsTheViewCentred();
    void missingImageStaysEmptyForTheProcess();
    void missingBundleFolderFallsBackToOwnResources();
    void prefetchedImageIsTheOneDecodedForThePage();
    void pluginFallbackIsClippedAndIgnoresUnfetchableAddresses();
    void storyRegionFollowsArtworkKind_data();
    void storyRegionFollowsArtworkKind();
    void storyWithPendingPictureShowsNothing();
    void onlyHttpsAddressesAreFetched_data();
    void onlyHttpsAddressesAreFetched();
};

// The product crop always comes from ProductArtwork. Installation crops reuse it except for
// magnatrel, which uses UpdateArtwork with a different rectangle. Welcome for bramblekit reuses
// the product crop, while qx12 has WelcomeArtwork. Studio, meter and drums all share
// StudioArtwork.
void ArtworkTest::regionsBorrowTheProductCropWhereTheyShareIt() {
    for (const auto kind : kKinds) {
        const Region product = Region::product(kind);
        const Region installation = Region::installation(kind);
        QCOMPARE(product.imageName(), QStringLiteral("ProductArtwork"));
        if (kind == XeloPluginArtwork::magnatrel) {
            QCOMPARE(installation.imageName(), QStringLiteral("UpdateArtwork"));
            QVERIFY(installation.rect() != product.rect());
        } else {
            QCOMPARE(installation.imageName(), product.imageName());
            QCOMPARE(installation.rect(), product.rect());
        }
    }
    const Region welcomeKit = Region::welcome(XeloPluginArtwork::bramblekit);
    QCOMPARE(welcomeKit.imageName(), QStringLiteral("ProductArtwork"));
    QCOMPARE(welcomeKit.rect(), Region::product(XeloPluginArtwork::bramblekit).rect());
    QCOMPARE(Region::welcome(XeloPluginArtwork::qx12).imageName(),
             QStringLiteral("WelcomeArtwork"));
    for (const Region& studio : {Region::studio(), Region::meter(), Region::drums()})
        QCOMPARE(studio.imageName(), QStringLiteral("StudioArtwork"));
    // The generic crop gives product pictures the aspect ratio 1.8.
    const QRectF generic = Region::product(XeloPluginArtwork::generic).rect();
    // QCOMPARE on doubles is fuzzy, so a ratio within rounding of 1.8 passes.
    QCOMPARE(generic.width() / generic.height(), 1.8);
}

// Each region's recorded source size must equal the real packaged image size, and its crop must
// lie inside that image.
void ArtworkTest::packagedImagesHaveTheirSourceSizes() {
    for (const Region& region :
         {Region::product(XeloPluginArtwork::qx12), Region::welcome(XeloPluginArtwork::qx12),
          Region::installation(XeloPluginArtwork::magnatrel), Region::studio()}) {
        const QImage image = packaged(region.imageName());
        QVERIFY2(!image.isNull(), qPrintable(region.imageName()));
        QCOMPARE(QSizeF(image.size()), region.sourceSize());
        QVERIFY(region.rect().right() <= image.width());
        QVERIFY(region.rect().bottom() <= image.height());
    }
}

void ArtworkTest::cropFillsTheViewCentred_data() {
    QTest::addColumn<QSize>("viewSize");
    QTest::addColumn<QPoint>("viewPoint");
    QTest::addColumn<QPointF>("imagePoint");
    QTest::addColumn<int>("tolerance");
    // 366 × 226 is the crop itself: scale 1, moved by −316, −316.
    QTest::newRow("exact, origin") << QSize(366, 226) << QPoint(0, 0) << QPointF(316, 316) << 2;
    // With scale 1 a view point is shifted by the crop origin: 120 + 316 = 436 and 90 + 316 = 406.
    QTest::newRow("exact, inside") << QSize(366, 226) << QPoint(120, 90) << QPointF(436, 406) << 2;
    QTest::newRow("exact, corner") << QSize(366, 226) << QPoint(365, 225) << QPointF(681, 541) << 2;
    // 732 × 226: scale 2, the upper and lower quarters of the doubled crop are cut off.
    QTest::newRow("double, centre")
        << QSize(732, 226) << QPoint(366, 113) << QPointF(499, 429) << 40;
    // The doubled crop is 452 high, and 113 is cut from each end. View (0, 0) maps to 316 + 113 /
    // 2 = 372.5 vertically, and the view centre maps to 316 + 366 / 2 = 499 across. The wider
    // tolerance absorbs the interpolation from scaling.
    QTest::newRow("double, top left")
        << QSize(732, 226) << QPoint(0, 0) << QPointF(316, 372.5) << 40;
}

void ArtworkTest::cropFillsTheViewCentred() {
    QFETCH(QSize, viewSize);
    QFETCH(QPoint, viewPoint);
    QFETCH(QPointF, imagePoint);
    QFETCH(int, tolerance);
    ConceptArtwork view(Region::product(XeloPluginArtwork::magnatrel));
    view.resize(viewSize);
    const QImage picture = rendered(view);
    const QImage source = packaged(QStringLiteral("ProductArtwork"));
    // toPoint rounds the fractional source point, 372.5 becoming 373.
    const QRgb expected = source.pixel(imagePoint.toPoint());
    QVERIFY2(
        near(picture.pixel(viewPoint), expected, tolerance),
        qPrintable(
            QStringLiteral("%1 vs %2").arg(picture.pixel(viewPoint), 0, 16).arg(expected, 0, 16)));
    // The bottom-right pixel being opaque shows that the crop covers the view all the way to its
    // far corner.
    QCOMPARE(qAlpha(picture.pixel(viewSize.width() - 1, viewSize.height() - 1)), 255);
}

void ArtworkTest::missingImageStaysEmptyForTheProcess() {
    QTemporaryDir bundle;
    QVERIFY(bundle.isValid());
    VeskResources resources(bundle.path());
    QCOMPARE(resources.location(), bundle.path());
    // The bundle folder exists but lacks the file, so no fallback to the packaged image happens.
    // Compare with a folder that does not exist, below.
    QVERIFY(resources.image(QStringLiteral("StudioArtwork")).isNull());
    // Restoring the file later changes nothing: the empty result is what stays cached.
    QVERIFY(packaged(QStringLiteral("StudioArtwork"))
                .save(bundle.filePath(QStringLiteral("StudioArtwork.png"))));
    QVERIFY(resources.image(QStringLiteral("StudioArtwork")).isNull());
    // A fresh instance over the same folder finds the file, so the cached empty result belongs to
    // each VeskResources instance.
    QVERIFY(!VeskResources(bundle.path()).image(QStringLiteral("StudioArtwork")).isNull());
}

void ArtworkTest::missingBundleFolderFallsBackToOwnResources() {
    VeskResources resources(QStringLiteral("/nonexistent/Corvexa_CorvexaUI"));
    // A folder that does not exist makes the packaged resource the source.
    QCOMPARE(resources.image(QStringLiteral("WelcomeArtwork")).size(), QSize(1585, 992));
}

// An empty location reads from the packaged resources. Prefetching twice before the first image
// call must still give the same picture as the resource itself.
void ArtworkTest::prefetchedImageIsTheOneDecodedForThePage() {
    const QString name = QStringLiteral("StudioArtwork");
    VeskResources resources(QString{});
    resources.prefetch(name);
    resources.prefetch(name);
    const QImage first = resources.image(name);
    QCOMPARE(first, packaged(name));
    // Once cached, neither a later prefetch nor a later call decodes it again.
    resources.prefetch(name);
    // An equal cacheKey means the second call returns the same shared image data, not a new
    // decode.
    QCOMPARE(resources.image(name).cacheKey(), first.cacheKey());
    // A decode still running when its cache goes away finishes first.
    VeskResources(QString{}).prefetch(QStringLiteral("WelcomeArtwork"));
}

void ArtworkTest::pluginFallbackIsClippedAndIgnoresUnfetchableAddresses() {
    // Each kind is drawn twice side by side in a 600 × 170 host. One view has no address and one
    // has an http address, which is not fetchable. Both must therefore draw the same fallback.
    for (const auto kind : {XeloPluginArtwork::generic, XeloPluginArtwork::glowmere}) {
        // The shadow is drawn over the parent, so the pictures are rendered through one.
        QWidget host;
        host.resize(600, 170);
        auto* local =
            new PluginArtworkView(kind, PluginArtworkView::Presentation::welcome, {}, &host);
        auto* plainHttp =
            new PluginArtworkView(kind, PluginArtworkView::Presentation::welcome,
                                  QUrl(QStringLiteral("http://example.com/a.png")), &host);
        QCOMPARE(local->fallbackRegion(), Region::welcome(kind));
        local->setGeometry(20, 20, 240, 120);
        plainHttp->setGeometry(320, 20, 240, 120);
        const QImage picture = rendered(host);
        // The rounded clip leaves the very corner to the faint shadow.
        QVERIFY(qAlpha(picture.pixel(20, 20)) < 128);
        QCOMPARE(qAlpha(picture.pixel(140, 80)), 255);
        // Below the picture, the shadow.
        QVERIFY(qAlpha(picture.pixel(140, 143)) > 0);
        QVERIFY(!plainHttp->showsRemoteImage());
        // The views sit 20 pixels into each half, so the right half must equal the left half pixel
        // for pixel.
        QCOMPARE(picture.copy(300, 0, 300, 170), picture.copy(0, 0, 300, 170));
    }
}

void ArtworkTest::storyRegionFollowsArtworkKind_data() {
    QTest::addColumn<XeloPluginArtwork>("kind");
    // An empty optional means the kind has no story region. Generic is that case.
    QTest::addColumn<std::optional<Region>>("region");
    QTest::newRow("magnatrel") << XeloPluginArtwork::magnatrel
                               << std::optional<Region>(Region::studio());
    QTest::newRow("qx12") << XeloPluginArtwork::qx12 << std::optional<Region>(Region::meter());
    QTest::newRow("glowmere") << XeloPluginArtwork::glowmere
                              << std::optional<Region>(Region::drums());
    QTest::newRow("bramblekit") << XeloPluginArtwork::bramblekit
                                << std::optional<Region>(Region::drums());
    QTest::newRow("generic") << XeloPluginArtwork::generic << std::optional<Region>();
}

void ArtworkTest::storyRegionFollowsArtworkKind() {
    QFETCH(XeloPluginArtwork, kind);
    QFETCH(std::optional<Region>, region);
    QCOMPARE(NewsArtworkView::region(kind), region);
    XeloNewsArticle article;
    article.artwork = kind;
    NewsArtworkView view(article);
    view.resize(300, 120);
    // Local pictures fill the whole frame, corners included.
    const QImage picture = rendered(view);
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 255);
    QCOMPARE(qAlpha(picture.pixel(299, 119)), 255);
}

void ArtworkTest::storyWithPendingPictureShowsNothing() {
    XeloNewsArticle article;
    article.artwork = XeloPluginArtwork::magnatrel;
    // Nothing listens on port 1: the fetch fails, and the frame stays transparent throughout.
    article.imageURL = QUrl(QStringLiteral("https://127.0.0.1:1/story.png"));
    NewsArtworkView view(article);
    view.resize(200, 100);
    // The https address passes the fetch filter, so a fetch is under way when the first frame is
    // drawn.
    QCOMPARE(qAlpha(rendered(view).pixel(100, 50)), 0);
    // The short wait gives the refused connection time to be reported. After that,
    // showsRemoteImage confirms no picture arrived and no local crop was drawn in its place.
    QTest::qWait(50);
    QVERIFY(!view.showsRemoteImage());
    QCOMPARE(qAlpha(rendered(view).pixel(100, 50)), 0);
}

// Only the first row, https with a host, is fetched. Plain http, file, data and a host-less https
// address are all refused.
void ArtworkTest::onlyHttpsAddressesAreFetched_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("fetched");
    QTest::newRow("https") << QStringLiteral("https://cdn.example.com/a.png") << true;
    QTest::newRow("http") << QStringLiteral("http://cdn.example.com/a.png") << false;
    QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
    QTest::newRow("data") << QStringLiteral("data:image/png;base64,AAAA") << false;
    QTest::newRow("no host") << QStringLiteral("https:///a.png") << false;
}

void ArtworkTest::onlyHttpsAddressesAreFetched() {
    QFETCH(QString, address);
    QFETCH(bool, fetched);
    const QUrl url(address);
    QCOMPARE(RemoteImage::isFetchable(url), fetched);
    if (fetched)
        return;
    // load on a refused address must not leave the image in the loading state.
    RemoteImage image;
    image.load(url);
    QVERIFY(!image.isLoading());
}

QTEST_MAIN(ArtworkTest)
#include "tst_artwork.moc"
