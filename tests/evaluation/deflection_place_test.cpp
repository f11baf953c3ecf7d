// A deflection screen keeps its place while the user types its test points: the top-left of its
// frame stays where the screen opened, whether its rows' messages lengthen or its grid grows, so
// that a click aimed at a cell lands in that cell. Every deflection screen of the window registry
// is typed so.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <map>
#include <utility>
#include <vector>

#include "evaluation/evaluation_fixture.h"
#include "screens/grid.h"

namespace {

using kv::screens::Grid;
using kv::screens::WindowRegistry;
using kvtest::EvaluationTest;

// The points a screen is typed with, by the data field of its first deflection column: a load
// and its basin, each of a shape the screen calls not back-calculable or computes.
const std::map<QString, std::vector<std::vector<QString>>> kPoints = {
    {"D0",
     {{"9000", "4", "3.4", "2.7", "2"},
      {"9000", "1", "1", "1", "1"},
      {"1000", "100", "87.5", "75", "62.5"}}},
    {"D0C",
     {{"9000", "4", "3.4", "2.7", "2"},
      {"9000", "0.2", "0.1", "0.1", "0.05"},
      {"1000", "100", "87.5", "75", "62.5"}}},
    {"D0F", {{"9000", "15", "2"}, {"9000", "200", "3"}, {"12000", "20", "1.5"}}},
};

class DeflectionPlaceTest : public EvaluationTest {
  protected:
    // The deflection screens among the registered windows: their names and the data field of
    // their first deflection column.
    std::map<QString, QString> deflectionScreens() {
        std::map<QString, QString> screens;
        auto& registry = WindowRegistry::instance();
        for (const QString& name : registry.registeredNames()) {
            const bool open = registry.find(name) != nullptr;
            kv::screens::Form* form = registry.load(name);
            auto* grid = form ? qobject_cast<Grid*>(form->controlByName("Grid")) : nullptr;
            for (int c = 0; grid && c < grid->columnCount(); ++c) {
                const QString field = grid->dataField(c).toUpper();
                if (field.startsWith("D0")) {
                    screens[name] = field;
                    break;
                }
            }
            if (form && !open) close(name.toStdString().c_str());
        }
        return screens;
    }
};

TEST_F(DeflectionPlaceTest, AScreenKeepsItsPlaceWhileItsRowsAreTyped) {
    // Room for every screen with its longest messages, so that no screen has to move to stay
    // within the area.
    main_->resize(1600, 1000);
    QApplication::processEvents();
    const std::map<QString, QString> screens = deflectionScreens();
    ASSERT_EQ(screens.size(), 3u);
    for (const auto& [screen, firstDeflection] : screens) {
        SCOPED_TRACE(screen.toStdString());
        ASSERT_TRUE(kv::store::NewProject());
        for (const auto& [name, value] : {std::pair{"EXISTDEPTH", "8"},
                                          {"RADIUS", "5.9"},
                                          {"ACACPCACT", "6"},
                                          {"NDTEAC", "500000"},
                                          {"BOND", "1"},
                                          {"NDTRMC", "0.33"},
                                          {"NDTR", "36"}})
            setScalar(name, value);
        auto* form = open(screen.toStdString().c_str());
        ASSERT_NE(form, nullptr);
        auto* grid = qobject_cast<Grid*>(form->controlByName("Grid"));
        ASSERT_NE(grid, nullptr);
        QMdiSubWindow* frame = form->subWindow();
        ASSERT_NE(frame, nullptr);
        const QPoint opened = frame->pos();
        const auto found = kPoints.find(firstDeflection);
        ASSERT_NE(found, kPoints.end()) << firstDeflection.toStdString();
        for (int row = 1; row <= static_cast<int>(found->second.size()); ++row) {
            const std::vector<QString>& point = found->second[row - 1];
            for (int column = 0; column < static_cast<int>(point.size()); ++column) {
                ASSERT_NO_FATAL_FAILURE(enterCell(grid, row, column, point[column]));
                ASSERT_EQ(frame->pos(), opened) << "after row " << row << ", column " << column
                                                << ": " << frame->width() << " px wide";
            }
        }
        EXPECT_LE(frame->x() + frame->width(), area_->viewport()->width());
        for (const auto& call : dialogs_.calls) ADD_FAILURE() << call.text;
        dialogs_.calls.clear();
        close(screen.toStdString().c_str());
    }
}

}  // namespace
