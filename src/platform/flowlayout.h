#pragma once

#include <QLayout>
#include <QList>

namespace tentor {

// Lays its items out in rows from the left, starting a new row when the next
// item does not fit the width (unless wrapping is off). Hidden items take no
// room. heightForWidth() gives the height of all rows for a width.
class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr);
    ~FlowLayout() override;

    void setWrapping(bool on);
    bool wrapping() const { return wrap_; }

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override { return items_.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // The number of rows at width (0 when no item shows).
    int rowCount(int width) const;

private:
    int doLayout(const QRect& rect, bool apply, int* rows = nullptr) const;

    QList<QLayoutItem*> items_;
    bool wrap_ = true;
};

} // namespace tentor
