/*
 * Checks the pure functions that decide what the library shows: the card model and layout, the
 * detail model, the update-all button, the empty state and the release-notes heading. Each check
 * runs over data rows of product states or widths. Widgets built from the same inputs are then
 * compared with those models. ProductCard must show the model's titles and sizes, send its clicks
 * to the store, and keep its own controls when given a new product. A long name must shrink before
 * it is cut.
 */
#include "LibraryFixture.h"
#include "design/PluginArtworkView.h"
#include "design/ShrinkingLabel.h"
#include "design/VeskButton.h"
#include "design/VeskLink.h"
#include "design/VeskTypography.h"
#include "pages/library/LibraryModels.h"
#include "pages/library/ProductCard.h"

#include <QFontMetricsF>
#include <cmath>

#include <QLayout>
#include <QTest>

// Declaring the metatypes lets these types be used as QTest data columns.
Q_DECLARE_METATYPE(LibraryAction)
Q_DECLARE_METATYPE(ProductCardModel::Status)

namespace {
using Status = ProductCardModel::Status;

// The title an action control shows.
QString shownTitle(const QAbstractButton* control) {
    // Each action control is a VeskButton or a VeskLink; the title is read from whichever it is.
    if (const auto* button = qobject_cast<const VeskButton*>(control))
        return button->title();
    return qobject_cast<const VeskLink*>(control)->title();
}
} // namespace

class ProductCardTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cardFollowsTheProductState_data();
    void cardFollowsTheProductState();
    void cardSizesFollowTheWidth_data();
    void cardSizesFollowTheWidth();
    void detailFollowsTheProductState_data();
    void detailFollowsTheProductState();
    void toolbarAndEmptyStatesByCounts();
    void cardButtonsCallTheStore();
    void reusedCardShowsItsNewProductAndKeepsItsControls();
    void longNameShrinksBeforeItIsCut();
};

void ProductCardTest::cardFollowsTheProductState_data() {
    QTest::addColumn<CorvexaProduct>("product");
    QTest::addColumn<bool>("accented");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("statusText");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<LibraryAction>("firstAction");

    // "1.10" is newer than "1.9" because the parts compare as numbers, 10 > 9, not as text.
    QTest::newRow("update, numeric order")
        << libraryProduct("m", "1.9", "1.10") << true << Status::updateAvailable
        << QStringLiteral("v1.9 → v1.10") << QStringList{"Update", "Details"}
        << LibraryAction::prepareUpdate;
    // A missing installer still shows "Update" on the card; only the detail sheet turns it into a
    // website action.
    QTest::newRow("update, installer unpublished")
        << libraryProduct("m", "1.0", "1.1", false) << true << Status::updateAvailable
        << QStringLiteral("v1.0 → v1.1") << QStringList{"Update", "Details"}
        << LibraryAction::prepareUpdate;
    QTest::newRow("up to date") << libraryProduct("q", "1.2", "1.2") << false << Status::installed
                                << QStringLiteral("Installed · v1.2") << QStringList{"Open details"}
                                << LibraryAction::openDetails;
    // An installed version above the latest counts as installed, not as an update.
    QTest::newRow("installed newer than latest")
        << libraryProduct("q", "2.0", "1.9") << false << Status::installed
        << QStringLiteral("Installed · v2.0") << QStringList{"Open details"}
        << LibraryAction::openDetails;
    QTest::newRow("not installed, published")
        << libraryProduct("b", std::nullopt, "1.0") << false << Status::readyToInstall
        << QStringLiteral("Ready to install") << QStringList{"Install"}
        << LibraryAction::prepareUpdate;
    // With no installed version and no published installer, the only action opens the website
    // account.
    QTest::newRow("not installed, unpublished")
        << libraryProduct("b", std::nullopt, "1.0", false) << false << Status::readyToInstall
        << QStringLiteral("Ready to install") << QStringList{"View account"}
        << LibraryAction::openWebsiteAccount;
}

void ProductCardTest::cardFollowsTheProductState() {
    QFETCH(CorvexaProduct, product);
    QFETCH(bool, accented);
    QFETCH(Status, status);
    QFETCH(QString, statusText);
    QFETCH(QStringList, actions);
    QFETCH(LibraryAction, firstAction);

    const ProductCardModel model = productCardModel(product);
    QCOMPARE(model.accented, accented);
    QCOMPARE(model.status, status);
    QCOMPARE(model.statusText, statusText);
    QStringList titles;
    for (const auto& action : model.actions)
        titles << action.title;
    QCOMPARE(titles, actions);
    QCOMPARE(model.actions.first().action, firstAction);
    // Only "Update" is a primary button, and "Details" is the only link.
    QCOMPARE(model.actions.first().kind == VeskButtonKind::primary,
             status == Status::updateAvailable);
    // A second action, when present, is always the "Details" link.
    if (model.actions.size() > 1) {
        QVERIFY(model.actions.at(1).isLink);
        QCOMPARE(model.actions.at(1).action, LibraryAction::openDetails);
    }

    // The card shows what the model says.
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    ProductCard card(*harness.store, product);
    card.resize(500, 245);
    QCOMPARE(card.isAccented(), accented);
    QStringList shown;
    for (auto* control : card.actionControls())
        shown << shownTitle(control);
    QCOMPARE(shown, actions);
    // The last status text is the model's. "Update available" is shown as well only for updates.
    QCOMPARE(card.statusTexts().last(), statusText);
    QCOMPARE(card.statusTexts().contains("Update available"), status == Status::updateAvailable);
}

void ProductCardTest::cardSizesFollowTheWidth_data() {
    QTest::addColumn<double>("width");
    QTest::addColumn<XeloPluginArtwork>("artwork");
    QTest::addColumn<double>("artworkWidth");
    QTest::addColumn<double>("aspectRatio");
    QTest::addColumn<double>("nameSize");
    QTest::addColumn<double>("tracking");

    // The artwork width is 0.53 of the card width with a floor of 140. For example 400 → 212, 479
    // → 253.87, and 264 → 139.92, which rises to 140. At 480 the name grows from 19 to 22 with
    // tracking −0.65. The aspect ratio follows the packaged artwork crop.
    QTest::newRow("400") << 400.0 << XeloPluginArtwork::generic << 212.0 << 1.8 << 19.0 << -0.18;
    QTest::newRow("250: least artwork")
        << 250.0 << XeloPluginArtwork::generic << 140.0 << 1.8 << 19.0 << -0.18;
    QTest::newRow("264: share reaches the least")
        << 264.0 << XeloPluginArtwork::generic << 140.0 << 1.8 << 19.0 << -0.18;
    QTest::newRow("479") << 479.0 << XeloPluginArtwork::qx12 << 253.87 << 412.0 / 179 << 19.0
                         << -0.18;
    QTest::newRow("480: larger name")
        << 480.0 << XeloPluginArtwork::magnatrel << 254.4 << 366.0 / 226 << 22.0 << -0.65;
}

void ProductCardTest::cardSizesFollowTheWidth() {
    QFETCH(double, width);
    QFETCH(XeloPluginArtwork, artwork);
    QFETCH(double, artworkWidth);
    QFETCH(double, aspectRatio);
    QFETCH(double, nameSize);
    QFETCH(double, tracking);

    const ProductCardLayout layout = productCardLayout(width, artwork);
    QCOMPARE(layout.artworkWidth, artworkWidth);
    QCOMPARE(layout.artworkAspectRatio, aspectRatio);
    QCOMPARE(layout.nameSize, nameSize);
    QCOMPARE(layout.nameTracking, tracking);

    // A picture address (one that is never fetched here) still takes the packaged crop's ratio.
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    CorvexaProduct product = libraryProduct("p", "1.0", "1.0");
    product.artwork = artwork;
    // The address is never fetched, so the view can only have its ratio from the packaged artwork.
    product.artworkURL = QUrl(QStringLiteral("http://example.invalid/art.png"));
    ProductCard card(*harness.store, product);
    card.setAttribute(Qt::WA_DontShowOnScreen);
    card.resize(int(width), 245);
    card.show();
    card.layout()->activate();
    QCOMPARE(card.artworkView()->aspectRatio(), aspectRatio);
    // The artwork's container takes the layout width rounded to whole pixels, e.g. 253.87 → 254.
    QCOMPARE(card.artworkView()->parentWidget()->width(), qRound(artworkWidth));
    QCOMPARE(card.cardLayout(), layout);
    const QFontMetricsF name(veskFont(nameSize, QFont::DemiBold));
    // The name label is exactly one line of the chosen font tall, its height rounded up.
    QCOMPARE(card.nameLabel()->sizeHint().height(), int(std::ceil(name.height())));
}

void ProductCardTest::detailFollowsTheProductState_data() {
    QTest::addColumn<CorvexaProduct>("product");
    QTest::addColumn<QString>("installedRow");
    QTest::addColumn<QString>("title");
    QTest::addColumn<LibraryAction>("action");

    // Equal or newer installs offer "Reinstall". A missing installed version shows "Ready to
    // install" and "Install product". A missing installer always sends to the website, whatever
    // the versions.
    QTest::newRow("update, numeric order") << libraryProduct("m", "1.9", "1.10") << "v1.9"
                                           << "Update product" << LibraryAction::prepareUpdate;
    QTest::newRow("equal") << libraryProduct("m", "1.2", "1.2") << "v1.2"
                           << "Reinstall" << LibraryAction::prepareUpdate;
    QTest::newRow("installed newer") << libraryProduct("m", "2.0", "1.9") << "v2.0"
                                     << "Reinstall" << LibraryAction::prepareUpdate;
    QTest::newRow("not installed") << libraryProduct("m", std::nullopt, "1.0") << "Ready to install"
                                   << "Install product" << LibraryAction::prepareUpdate;
    QTest::newRow("unpublished, with update")
        << libraryProduct("m", "1.0", "1.1", false) << "v1.0"
        << "Open website account" << LibraryAction::openWebsiteAccount;
    QTest::newRow("unpublished, not installed")
        << libraryProduct("m", std::nullopt, "1.1", false) << "Ready to install"
        << "Open website account" << LibraryAction::openWebsiteAccount;
}

void ProductCardTest::detailFollowsTheProductState() {
    QFETCH(CorvexaProduct, product);
    QFETCH(QString, installedRow);
    QFETCH(QString, title);
    QFETCH(LibraryAction, action);
    product.downloadMegabytes = 248;
    const ProductDetailModel model = productDetailModel(product);
    const QList<ProductDetailModel::Row> rows{
        {"Installed", installedRow},
        {"Latest version", "v" + product.latestVersion},
        {"Download", "248 MB · macOS"},
    };
    QCOMPARE(model.rows, rows);
    QCOMPARE(model.actionTitle, title);
    QCOMPARE(model.action, action);

    // A size of zero is still shown as "0 MB · macOS", not hidden.
    product.downloadMegabytes = 0;
    QCOMPARE(productDetailModel(product).rows.last().value, QStringLiteral("0 MB · macOS"));
}

void ProductCardTest::toolbarAndEmptyStatesByCounts() {
    // With zero updates the button is disabled and reads "All up to date"; any count above zero
    // enables it.
    QCOMPARE(updateAllModel(0), (UpdateAllModel{"All up to date", false}));
    QCOMPARE(updateAllModel(1), (UpdateAllModel{"Update all · 1", true}));
    QCOMPARE(updateAllModel(12), (UpdateAllModel{"Update all · 12", true}));

    // false means the library itself is empty and true means a filter hid everything. Only the
    // filtered state's button clears the search.
    const auto none = libraryEmptyStateModel(false);
    QCOMPARE(none.title, QStringLiteral("Your studio starts here"));
    QCOMPARE(
        none.description,
        QStringLiteral("Your purchases will appear after they\u2019re linked to this account."));
    QCOMPARE(none.buttonTitle, QStringLiteral("Open my account"));
    QVERIFY(!none.clearsSearch);
    const auto filtered = libraryEmptyStateModel(true);
    QCOMPARE(filtered.title, QStringLiteral("No products found"));
    QCOMPARE(filtered.description, QStringLiteral("Try another search or choose All products."));
    QCOMPARE(filtered.buttonTitle, QStringLiteral("Clear search"));
    QVERIFY(filtered.clearsSearch);

    // The heading is the product's name followed by its latest version.
    QCOMPARE(releaseNotesHeading(CorvexaProduct("m", "Magnatrel", {}, {}, std::nullopt, "1.4", 0,
                                                XeloPluginArtwork::magnatrel, {})),
             QStringLiteral("Magnatrel 1.4"));
}

void ProductCardTest::cardButtonsCallTheStore() {
    StoreHarness harness(CorvexaIntegrationMode::website, false);
    harness.service->configuredWebsite = QUrl(QStringLiteral("https://example.com/"));
    const QList<CorvexaProduct> products{libraryProduct("a", "1.0", "1.1"),
                                         libraryProduct("b", std::nullopt, "1.0", false)};
    loadLibrary(harness, products);
    auto& store = *harness.store;

    ProductCard update(store, products.at(0));
    update.resize(500, 245);
    // Control 1, "Details", opens sheet "product-a". Control 0, "Update", then closes that sheet
    // and prepares "a" on the updates page.
    QTest::mouseClick(update.actionControls().at(1), Qt::LeftButton);
    QCOMPARE(store.sheet()->id(), QStringLiteral("product-a"));
    QTest::mouseClick(update.actionControls().at(0), Qt::LeftButton);
    QVERIFY(!store.sheet());
    QCOMPARE(store.page(), CorvexaPage::updates);
    QCOMPARE(store.selectedProductID(), QStringLiteral("a"));

    ProductCard unpublished(store, products.at(1));
    unpublished.resize(500, 245);
    store.setPage(CorvexaPage::products);
    // "View account" opens the website's /account page and leaves the store on the products page.
    QTest::mouseClick(unpublished.actionControls().at(0), Qt::LeftButton);
    runPendingTasks();
    QTRY_COMPARE(harness.workspace->opened.size(), 1);
    QCOMPARE(harness.workspace->opened.first().path(), QStringLiteral("/account"));
    QCOMPARE(store.page(), CorvexaPage::products);
}

void ProductCardTest::reusedCardShowsItsNewProductAndKeepsItsControls() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    ProductCard card(*harness.store, libraryProduct("a", "1.0", "1.1"));
    card.resize(500, 245);
    // Every control is captured before the product changes, to show they are kept and not rebuilt.
    const auto controls = card.findChildren<QAbstractButton*>();

    CorvexaProduct other = libraryProduct("b", "2.0", "2.0");
    other.name = QStringLiteral("<b>Glow</b>");
    other.artwork = XeloPluginArtwork::qx12;
    card.setProduct(other);
    // An up-to-date product clears the accent, and qx12 artwork brings its own ratio, 412 / 179.
    QVERIFY(!card.isAccented());
    QCOMPARE(card.artworkView()->artwork(), XeloPluginArtwork::qx12);
    QCOMPARE(card.artworkView()->aspectRatio(), 412.0 / 179);
    QCOMPARE(card.nameLabel()->text(), QStringLiteral("<b>Glow</b>"));
    QCOMPARE(card.statusTexts(), QStringList{"Installed · v2.0"});
    QCOMPARE(card.findChildren<QAbstractButton*>(), controls);
    QVERIFY(richLabels(card).isEmpty());

    // Its "Open details" now opens the new product.
    QTest::mouseClick(card.actionControls().at(0), Qt::LeftButton);
    QCOMPARE(harness.store->sheet()->id(), QStringLiteral("product-b"));
}

void ProductCardTest::longNameShrinksBeforeItIsCut() {
    StoreHarness harness(CorvexaIntegrationMode::demo, true);
    CorvexaProduct product = libraryProduct("a", "1.0", "1.0");
    product.name = QStringLiteral("Tape");
    ProductCard card(*harness.store, product);
    card.setAttribute(Qt::WA_DontShowOnScreen);
    card.resize(400, 245);
    card.show();
    QApplication::processEvents();
    auto* name = card.nameLabel();
    // A short name at width 400 keeps full scale and fits.
    QCOMPARE(name->scale(), 1.0);
    QVERIFY(!name->isCut());

    product.name = QStringLiteral("Magnatrel Tape Machine Deluxe Edition");
    card.setProduct(product);
    QApplication::processEvents();
    // The label is read again after setProduct. This long name drops to 0.75 scale and is still
    // cut.
    name = card.nameLabel();
    QCOMPARE(name->scale(), 0.75);
    QVERIFY(name->isCut());
}

// QTEST_MAIN creates the application the cards need. The moc include gives the Q_OBJECT class
// declared in this .cpp its meta-object code.
QTEST_MAIN(ProductCardTest)
#include "tst_product_card.moc"
