#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class QFrame;
class QHeaderView;

// Moves whole rows or columns when their headings are dragged with the mouse.
// The header's own moving keeps a number per section and shifts sections one
// by one, which for millions of rows costs seconds and hundreds of megabytes;
// here the drag only finds out where the section goes, and the table moves
// its cells. Presses on the lines between headings are left to the header,
// which resizes.
//
// Sections are named by their place in the whole table, not in the header:
// a header of rows shows only a window of them, which scrolls while a row is
// dragged past either end.
class TSectionDrag : public QObject {
public:
    struct TPlaces {
        // The place in the table of the header's section `section`.
        std::function<std::int64_t(int section)> ofSection;
        // Scrolls the view by `steps` sections, back where negative.
        std::function<void(int steps)> scroll;
        // Moves the section at place `from` to place `to`.
        std::function<void(std::int64_t from, std::int64_t to)> move;
    };

    TSectionDrag(QHeaderView& header, TPlaces places);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Along(const QPointF& point) const;
    int Length() const;
    bool OnHandle(int position) const;
    void Follow(int position);
    int ScrollSteps() const;
    void ShowMark();
    void Finish();

    QHeaderView& header_;
    TPlaces places_;
    QTimer scrolling_;
    QFrame* mark_;
    std::optional<std::int64_t> pressed_;
    int pressedAt_ = 0;
    bool dragging_ = false;
    int position_ = 0;
    std::int64_t target_ = 0;
};
