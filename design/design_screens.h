#pragma once
// The new pavement design screens: rigid (DeR), flexible (DeF) and both side by side (DeS).
// Their fields follow the screen engine's field protocol; each adds its Solve For checks, its
// help routing to the calculators, the cross-section and layer windows and its close rules.
#include "design/input_screen.h"

namespace kv::design {

class RigidDesignScreen : public InputScreen {
    Q_OBJECT
  public:
    RigidDesignScreen();
    void formUnload(bool& cancel) override;

  protected:
    void helpClicked() override;

  private:
    void solveFor();
    void crossSection();
};

class FlexibleDesignScreen : public InputScreen {
    Q_OBJECT
  public:
    FlexibleDesignScreen();

  protected:
    void helpClicked() override;

  private:
    void solveFor();
    void crossSection();
};

class CombinedDesignScreen : public InputScreen {
    Q_OBJECT
  public:
    CombinedDesignScreen();

  protected:
    void helpClicked() override;

  private:
    void solveRigid();
    void solveFlexible();
    void crossSection();
};

// Registers DeR, DeF and DeS, and the help calculators and layer screen they open, with the
// window registry (registering again is harmless).
void RegisterDesignWindows();

}  // namespace kv::design
