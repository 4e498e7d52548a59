#pragma once

#include <QWidget>

#include "measure/map_against_copy.h"

namespace orvanta {

// A measured sync map drawn: the time along the file across, how many milliseconds late the sound
// comes upward, each window's measurement as a dot, each piece as a line and each jump as a
// dashed mark.
class SyncMapPlot : public QWidget {
    Q_OBJECT

public:
    SyncMapPlot(MapSuggestion map, double seconds, QWidget* parent = nullptr);

    const MapSuggestion& map() const { return map_; }
    QSize sizeHint() const override { return {460, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MapSuggestion map_;
    double seconds_;
};

}  // namespace orvanta
