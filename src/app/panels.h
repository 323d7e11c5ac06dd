#pragma once

#include <QFrame>
#include <functional>

namespace tentor {

// The client area of the main window: tells the window when its size changes
// so that it can line up its aligned children.
class ClientArea : public QWidget {
public:
    explicit ClientArea(std::function<void()> onResize, QWidget* parent = nullptr)
        : QWidget(parent), onResize_(std::move(onResize)) {}

protected:
    void resizeEvent(QResizeEvent*) override {
        if (onResize_)
            onResize_();
    }

private:
    std::function<void()> onResize_;
};

// A panel with a lowered outer and a raised inner bevel.
class BevelPanel : public QFrame {
public:
    explicit BevelPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A lowered line along the top edge of its rectangle.
class TopLineBevel : public QFrame {
public:
    explicit TopLineBevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tentor
