#pragma once

#include "store/Models.h"

#include <QWidget>
#include <optional>

class CorvexaStore;
class PlainButton;
class QScrollArea;
class QVBoxLayout;

// The one modal detail sheet, 590 by 670 points, for a product, its release notes, a story or
// the account; a dialog named by its title to assistive tools. The product or story is looked up
// again at every change of the lists it comes from; when it is gone the content is empty and the
// header with the close button stays.
class VeskDetailSheet : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize kSize{590, 670};

    VeskDetailSheet(CorvexaStore& store, CorvexaSheet sheet, QWidget* parent = nullptr);

    [[nodiscard]] const CorvexaSheet& sheet() const { return m_sheet; }
    [[nodiscard]] PlainButton* closeButton() const { return m_close; }
    // The scrolling column the content is placed in; empty when nothing was found.
    [[nodiscard]] QWidget* contentColumn() const { return m_column; }
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }
    // The controls of the sheet that take the keyboard focus, in tab order.
    [[nodiscard]] QList<QWidget*> focusableControls() const;
    // Moves the focus to the next (or previous) of those controls, round and round: the sheet
    // is modal, so Tab never leaves it.
    bool moveFocus(bool next);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // What a content was last built from, to build it again only when that changes.
    struct Shown {
        std::optional<CorvexaProduct> product;
        std::optional<XeloNewsArticle> article;
        std::optional<CorvexaAccount> account;
        qsizetype productCount = 0;
        bool operator==(const Shown&) const;
    };

    [[nodiscard]] QWidget* makeHeader();
    [[nodiscard]] Shown lookUp() const;
    void refresh();
    void build(const Shown& shown);
    // What the sheet is called to assistive tools: the title its content shows.
    [[nodiscard]] QString title(const Shown& shown) const;
    void productDetail(const CorvexaProduct& product);
    void releaseNotes(const CorvexaProduct& product);
    void articleDetail(const XeloNewsArticle& article);
    void accountDetail();
    [[nodiscard]] QWidget* metadata(const QString& label, const QString& value) const;
    void add(QWidget* widget, Qt::Alignment alignment = {});

    CorvexaStore& m_store;
    CorvexaSheet m_sheet;
    PlainButton* m_close = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_column = nullptr;
    QVBoxLayout* m_columnLayout = nullptr;
    std::optional<Shown> m_shown;
};
