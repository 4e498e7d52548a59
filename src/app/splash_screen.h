#pragma once

#include <QImage>
#include <QWidget>

namespace orvanta {

// The borderless splash shown while the encoder is checked. It takes no input.
class SplashScreen : public QWidget {
    Q_OBJECT

public:
    explicit SplashScreen(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage artwork_;  // drawn once for the screen's pixel ratio
};

}  // namespace orvanta
