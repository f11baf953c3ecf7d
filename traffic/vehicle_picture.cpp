/*
 * Paints each vehicle kind as a side view built from rectangles and circles on a fixed 100 by 40
 * canvas. paintEvent picks the shapes through DrawingOf and scales the canvas to the widget.
 * Bodies, windows, wheels, hubs and then the ground line are painted in that order, so each later
 * layer covers the earlier ones.
 */
#include "traffic/vehicle_picture.h"

#include <QPainter>
#include <QPainterPath>
#include <vector>

namespace kv::traffic {

namespace {

// A drawing on a 100 x 40 canvas: boxes of the body and cab, a window, and wheel centres on
// the ground line.
struct Drawing {
    std::vector<QRectF> bodies;
    std::vector<QRectF> windows;
    // Only the x of each wheel centre is stored; every wheel shares the height derived from
    // kGround.
    std::vector<double> wheels;
    // Set only for the passenger car, whose body and cab are drawn with rounded corners.
    bool roundedBody = false;
};

Drawing DrawingOf(VehicleKind kind) {
    switch (kind) {
        case VehicleKind::PassengerCar:
            // Aggregate order is bodies, windows, wheel x positions, then the rounded flag.
            return {{QRectF(18, 20, 64, 11), QRectF(32, 11, 32, 10)},
                    {QRectF(35, 13, 12, 7), QRectF(49, 13, 12, 7)},
                    {30, 70},
                    true};
        case VehicleKind::TwoAxleTruck:
            return {
                {QRectF(8, 10, 62, 22), QRectF(72, 16, 18, 16)}, {QRectF(78, 18, 9, 6)}, {20, 80}};
        case VehicleKind::ThreeAxleTruck:
            return {{QRectF(4, 10, 68, 22), QRectF(74, 16, 18, 16)},
                    {QRectF(80, 18, 9, 6)},
                    {14, 28, 84}};
        case VehicleKind::FourAxleTruck:
            return {{QRectF(2, 10, 66, 22), QRectF(70, 16, 24, 16)},
                    {QRectF(82, 18, 9, 6)},
                    {12, 26, 72, 86}};
        case VehicleKind::TractorSemiTrailer:
            // The tractor breaks out to the final return, which also serves any value not listed
            // in the switch.
            break;
    }
    return {{QRectF(2, 9, 70, 19), QRectF(78, 15, 18, 17), QRectF(66, 26, 16, 4)},
            {QRectF(85, 17, 8, 6)},
            {10, 21, 70, 80, 91}};
}

constexpr double kWidth = 100;
constexpr double kHeight = 40;
constexpr double kGround = 34;
constexpr double kWheelRadius = 4.5;

}  // namespace

VehiclePicture::VehiclePicture(VehicleKind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize VehiclePicture::sizeHint() const {
    return {150, 60};
}

QSize VehiclePicture::minimumSizeHint() const {
    return {100, 40};
}

void VehiclePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Scale the canvas into the widget, keeping its proportions, centred.
    const double scale = std::min(width() / kWidth, height() / kHeight);
    p.translate((width() - kWidth * scale) / 2, (height() - kHeight * scale) / 2);
    p.scale(scale, scale);

    const Drawing d = DrawingOf(kind_);
    QPen outline(QColor(40, 40, 40));
    outline.setWidthF(1.0);
    // A cosmetic pen keeps the outline one device pixel wide whatever the scale.
    outline.setCosmetic(true);
    p.setPen(outline);
    p.setBrush(QColor(70, 110, 170));
    for (const QRectF& r : d.bodies) {
        if (d.roundedBody) {
            p.drawRoundedRect(r, 4, 4);
        } else {
            p.drawRect(r);
        }
    }
    p.setBrush(QColor(200, 225, 245));
    for (const QRectF& w : d.windows) p.drawRect(w);
    p.setBrush(QColor(30, 30, 30));
    for (double x : d.wheels)
        p.drawEllipse(QPointF(x, kGround - kWheelRadius + 1), kWheelRadius, kWheelRadius);
    p.setBrush(QColor(170, 170, 170));
    // Hubs of radius 1.6 are painted over the same centres as the wheels.
    for (double x : d.wheels) p.drawEllipse(QPointF(x, kGround - kWheelRadius + 1), 1.6, 1.6);
    p.setPen(QPen(QColor(120, 120, 120), 0));
    // A zero-width pen draws one device pixel; the line at 35.5 lies just under the wheels' lowest
    // point of 35.
    p.drawLine(QPointF(0, kGround + 1.5), QPointF(kWidth, kGround + 1.5));
}

}  // namespace kv::traffic
