#pragma once

#include "color.h"

#include <QList>
#include <QString>
#include <QToolButton>
#include <QWidget>

class QButtonGroup;
class QScrollArea;
class QStackedWidget;
class QAbstractButton;

namespace tentor {

class FlowLayout;

class TPageControl;

// A tab of a TPageControl: a checkable button, shown to assistive technology
// as a page tab.
class TTabButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
};

// The strip of tabs, a page-tab list.
class TTabStrip : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// One page of a TPageControl, with its tab. Its widgets live on content(),
// which scrolls vertically when it is taller than the page: by the wheel, the
// scroll bar, and by itself to whatever control gets the keyboard focus.
class TTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TTabSheet(QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    // The width content() has beside the vertical scroll bar.
    int widthBesideScrollBar() const;
    // Gives content() this size (at least the page's height); the scroll bar
    // shows while it is taller than the page.
    void setContentSize(int width, int height);
    // Whether it did at the last setContentSize().
    bool scrolls() const { return scrolls_; }
    void scrollToTop();
    QScrollArea* scrollArea() const { return scroller(); }

    // Appends this page as the last page of control (its display area becomes the parent).
    void setPageControl(TPageControl* control);
    TPageControl* pageControl() const { return control_; }

    void setTabVisible(bool visible);
    bool tabVisible() const { return tabVisible_; }
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setColor(TColor color);
    TColor color() const { return color_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TPageControl;
    int scrollBarWidth() const;
    QScrollArea* scroller() const; // made on first use
    void focusMoved(QWidget* now);

    TPageControl* control_ = nullptr;
    QScrollArea* scroller_ = nullptr;
    QWidget* content_ = nullptr;
    bool scrolls_ = false;
    bool tabVisible_ = true;
    QString caption_;
    TColor color_ = clBtnFace;
};

// A book of pages with tabs that wrap onto further rows. Only the active page
// shows. changed() is emitted only when the user picks another tab (mouse,
// keyboard, Ctrl+Tab, Ctrl+Shift+Tab, or an assistive technology checking
// it), never when code sets the active page.
class TPageControl : public QWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    TTabSheet* activePage() const { return active_; }
    void setActivePage(TTabSheet* page); // nullptr: no page active
    int pageCount() const { return int(pages_.size()); }
    TTabSheet* page(int index) const { return pages_.at(index); }
    void setMultiLine(bool multiLine);
    bool multiLine() const { return multiLine_; }

    // The tabs from the left (and row by row): those of `first` in that order,
    // then the other pages' in the order they were added; an empty list: every
    // tab in the order added. Ctrl+Tab and an assistive technology's walk over
    // the tab list follow it; the pages themselves keep their order (page()).
    void setTabSequence(const QList<TTabSheet*>& first);
    QList<TTabSheet*> tabSequence() const { return sequence_; }

    // The tab strip (for tests and measuring).
    QWidget* tabStrip() const { return strip_; }
    QAbstractButton* tabButton(const TTabSheet* page) const;
    int tabRowCount() const; // rows of tabs at the current width

signals:
    void changed();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TTabSheet;
    void addPage(TTabSheet* page);
    void updateTab(TTabSheet* page);
    void userPicked(TTabSheet* page);
    void stepByKeyboard(int direction);
    void relayout();
    void checkTab(TTabSheet* page);

    QList<TTabSheet*> pages_;
    QList<TTabSheet*> sequence_; // the pages in the order their tabs show
    TTabSheet* active_ = nullptr;
    bool multiLine_ = false;
    QWidget* strip_ = nullptr;
    FlowLayout* flow_ = nullptr;
    QWidget* blank_ = nullptr;     // shown while no page is active
    bool relayoutPending_ = false; // tabs changed while hidden
    QButtonGroup* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
};

} // namespace tentor
