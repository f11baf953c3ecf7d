#pragma once
// Side views of the vehicle types of the vehicle-data screen, drawn from a few shapes so that
// they stay sharp at any size: a body, a cab and the wheels of each axle.
#include <QWidget>

namespace kv::traffic {

enum class VehicleKind {
    PassengerCar,       // two single axles
    TwoAxleTruck,       // single-unit truck, single front and rear axle
    ThreeAxleTruck,     // single-unit truck, single front axle, tandem rear
    FourAxleTruck,      // single-unit truck, two front axles, tandem rear
    TractorSemiTrailer  // tractor with single front and tandem drive axles, tandem trailer
};

class VehiclePicture : public QWidget {
    Q_OBJECT
  public:
    explicit VehiclePicture(VehicleKind kind, QWidget* parent = nullptr);
    VehicleKind kind() const { return kind_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    VehicleKind kind_;
};

}  // namespace kv::traffic
