/*
 * Builds the fixed demo data: one account, four products and three news articles. Each list is a
 * function-local static built on its first call, which the language makes thread-safe. It is
 * returned by const reference, so every caller shares the same object and references stay valid
 * for the rest of the program. Each product is built from an identifier, a display name, a
 * tagline, a description, two version texts, a number, an artwork value and a list of title and
 * detail pairs. Each article is brace-built from an identifier, a category label, a title, a
 * subtitle, a list of paragraphs and an artwork value.
 */
#include "store/Models.h"

// Unlike the two lists below, the account is a namespace-scope constant, so it is built during
// static initialization rather than on first use.
const CorvexaAccount CorvexaAccount::demo{QStringLiteral("Orsel Quandrel"),
                                          QStringLiteral("Demo account")};

// The first version argument is optional: the fourth product passes std::nullopt there, while
// every product sets the second. Two entries give equal version texts, and two give different
// ones.
const QList<CorvexaProduct>& CorvexaProduct::demoProducts() {
    // Built once, on the first call; later calls skip the initializer and return the same list.
    static const QList<CorvexaProduct> products{
        CorvexaProduct(
            QStringLiteral("magnatrel"), QStringLiteral("Magnatrel"),
            QStringLiteral("Analog tape, alive."),
            QStringLiteral("Bring weight, movement, and musical tape saturation to your tracks. "
                           "Shape the response with tape stock, speed, bias, and a calibrated "
                           "analog signal path."),
            QStringLiteral("1.3"), QStringLiteral("1.4"), 248, XeloPluginArtwork::magnatrel,
            {
                {QStringLiteral("Refined tape saturation"),
                 QStringLiteral("More musical response and smoother detail.")},
                {QStringLiteral("Faster preset browsing"),
                 QStringLiteral("A leaner browser with quicker navigation.")},
                {QStringLiteral("Improved session recall"),
                 QStringLiteral("More reliable loading across DAWs and formats.")},
            }),
        CorvexaProduct(
            QStringLiteral("qx12"), QStringLiteral("QX12"),
            QStringLiteral("Fast. Forward. Fearless."),
            QStringLiteral("Fast FET dynamics with the presence and attitude of classic studio "
                           "hardware. Choose your revision and shape the transient, sustain, and "
                           "parallel blend."),
            QStringLiteral("1.2"), QStringLiteral("1.2"), 174, XeloPluginArtwork::qx12,
            {
                {QStringLiteral("Revision character"),
                 QStringLiteral("Explore the character of each compressor revision.")},
                {QStringLiteral("Session recall"),
                 QStringLiteral("Your settings return exactly where you left them.")},
            }),
        CorvexaProduct(
            QStringLiteral("glowmere"), QStringLiteral("Glowmere"),
            QStringLiteral("Weight. Warmth. Glue."),
            QStringLiteral("Tube dynamics for a cohesive, musical finish. From subtle bus control "
                           "to expressive compression, add body and movement while preserving the "
                           "performance."),
            QStringLiteral("1.0"), QStringLiteral("1.1"), 192, XeloPluginArtwork::glowmere,
            {
                {QStringLiteral("Refined tube response"),
                 QStringLiteral("Smoother gain control with natural harmonic detail.")},
                {QStringLiteral("Better preset navigation"),
                 QStringLiteral("Get to your favorite starting point faster.")},
                {QStringLiteral("Stability improvements"),
                 QStringLiteral("More dependable loading and session recall.")},
            }),
        CorvexaProduct(
            QStringLiteral("bramblekit"), QStringLiteral("Bramblekit"),
            QStringLiteral("Your drums, larger than life."),
            QStringLiteral("A complete drum shaping environment. Bring together preamp character, "
                           "dynamics, tone, and ambience in one focused studio interface."),
            std::nullopt, QStringLiteral("1.0"), 364, XeloPluginArtwork::bramblekit,
            {
                {QStringLiteral("Your complete drum toolkit"),
                 QStringLiteral("Tone, dynamics, and ambience in one place.")},
                {QStringLiteral("Made for your workflow"),
                 QStringLiteral("Source-aware controls keep sound shaping intuitive.")},
            }),
    };
    // A reference to the static itself, so no copy of the four products is made per call.
    return products;
}

// Every article reuses the artwork value of one of the demo products and carries exactly two
// paragraphs.
const QList<XeloNewsArticle>& XeloNewsArticle::samples() {
    // Built once, on the first call, like the product list.
    static const QList<XeloNewsArticle> stories{
        {QStringLiteral("kaje"),
         QStringLiteral("PRODUCT NEWS"),
         QStringLiteral("Magnatrel. A new chapter."),
         QStringLiteral("More character. More control. Same unmistakable soul."),
         {QStringLiteral("A familiar machine, with a fresh perspective. Explore the latest "
                         "Magnatrel release from your product library."),
          QStringLiteral("Refined tape saturation, faster preset browsing, and improved session "
                         "recall keep your focus on the sound. Find the complete release notes in "
                         "Updates.")},
         XeloPluginArtwork::magnatrel},
        {QStringLiteral("qvo"),
         QStringLiteral("IN THE STUDIO"),
         QStringLiteral("Find your QX12 revision"),
         QStringLiteral("Classic compression. Your character."),
         {QStringLiteral("Start with a revision that suits the source. Listen for the way the "
                         "attack catches the transient and the release returns the energy to the "
                         "track."),
          QStringLiteral("Try a gentle ratio for control, then compare a faster, more assertive "
                         "setting. Match output levels as you listen so the choice follows the "
                         "sound.")},
         XeloPluginArtwork::qx12},
        {QStringLiteral("drums"),
         QStringLiteral("TIPS & TECHNIQUES"),
         QStringLiteral("Build a bigger drum sound"),
         QStringLiteral("Give every hit a place to land."),
         {QStringLiteral("Begin with the performance. Balance the close microphones against the "
                         "overheads and room before adding processing."),
          QStringLiteral("Use Bramblekit to shape punch, body, and space. Bring the processed "
                         "signal up slowly and listen in the full mix.")},
         XeloPluginArtwork::bramblekit},
    };
    // Callers get a reference to the single shared list of three articles.
    return stories;
}
