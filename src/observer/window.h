// The observer's window: the Moon's disc as it stands in the user's sky at the shown instant,
// the time bar, the place, the view, the feature with its values and its best nights, the
// features at the limb. The disc is the composer's frame, the same as libration-cli render
// --view disc for the same instant, place and options; frames and searches run beside the
// interface's thread.
#pragma once

#include <QMainWindow>
#include <atomic>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "astro/features.h"
#include "astro/libration.h"
#include "astro/observing.h"
#include "astro/planets.h"
#include "cli/time_zone.h"
#include "composer/disc_frame.h"
#include "observer/frame_worker.h"
#include "observer/settings.h"

class QAction;
class QActionGroup;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QProgressDialog;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidget;
class QTimer;
class QDockWidget;

namespace observer {

class DiscView;

// What the window starts with: the remembered settings with the start options laid over them.
struct Start {
  Settings settings;
  std::optional<double> jd;  // none: the present, followed
  // The data files: the build's or the install's unless a test names others.
  std::string planetDirectory = astro::PlanetDataDirectory;
  std::string mapPath = DefaultMapPath();
  std::string gazetteerPath = astro::GazetteerPath;
  static std::string DefaultMapPath();
};

class ObserverWindow : public QMainWindow {
 public:
  explicit ObserverWindow(Start start, QWidget* parent = nullptr);
  ~ObserverWindow() override;

  // For tests and scripts: the instant shown (UT), whether it follows the clock, the frame on
  // screen (null before the first), whether frames or searches are still under way.
  double Jd() const { return jd_; }
  bool Following() const { return following_; }
  const composer::Frame* ShownFrame() const { return shown_ ? &shown_->frame : nullptr; }
  double ShownJd() const { return shown_ ? shown_->request.jd : 0; }
  bool Drawing() const;
  // The frame on screen is the last one asked for (instant, size, view and feature).
  bool FrameCurrent() const { return shown_ && shown_->request.serial == serial_ && !Drawing(); }
  bool Searching() const { return search_ != nullptr; }
  QTableWidget* BestTable() const { return bestTable_; }
  QLineEdit* FeatureEdit() const { return featureEdit_; }
  QLineEdit* TimeEdit() const { return timeEdit_; }
  QListWidget* LimbList() const { return limbList_; }
  DiscView* Disc() const { return disc_; }
  // What could not be read at the start, each file named; empty when all was read.
  const QString& DataProblem() const { return dataProblem_; }
  const Settings& CurrentSettings() const { return settings_; }
  // The frame options of the picture on screen (its size the disc's in device pixels).
  composer::FrameOptions ShownOptions() const;
  // Saves the picture at the given size as the file (PNG or GIF by its name); the message of a
  // failure, empty on success.
  std::string SavePicture(const std::string& path, std::int32_t width, std::int32_t height);
  // Saves an animation of `count` frames `step` days apart from the instant shown, each the
  // given size, as the GIF the command's render --view disc --animate writes; the message of a
  // failure, empty on success (or when cancelled through the progress dialog, if given).
  std::string SaveAnimation(const std::string& path, int count, double step, std::int32_t width,
                            std::int32_t height, QProgressDialog* progress = nullptr);
  // Moves to the instant and stops following the clock.
  void SetJd(double jd);
  // The place and zone, as the place dialog sets them; false (and nothing changed) for a zone
  // the system does not know.
  bool SetPlace(const std::optional<astro::Observer>& place, const std::string& zone);
  // Plays (an hour a frame at first) or stops playing, as Space does.
  void TogglePlay();
  bool Playing() const;
  // Starts the best-nights search for the chosen feature with the panel's conditions.
  void StartBestSearch();
  void CancelBestSearch();
  // The feature of that name (as the command line finds it); false and the nearest names in
  // the status bar when there is none.
  bool ChooseFeature(const std::string& name);
  // The local time of jd in the shown zone as the command line writes it (ISO 8601, offset).
  std::string LocalIso(double jd) const;
  const cli::TimeZone& Zone() const { return *zone_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void LoadData(const Start& start);
  void BuildMenus();
  void BuildTimeBar();
  void BuildSidePanel();
  void RequestFrame();
  void FrameDrawn(std::shared_ptr<FrameResult> result);
  void ShowTime();
  void UpdateFeaturePanel();
  void UpdateLimbList();
  void Step(double days);
  void TimeEdited();
  void PlayTick();
  void FollowNow();
  void PlaceDialog();
  void SaveDialog();
  void SaveAnimationDialog();
  void Hover(double x, double y, bool inside);
  void ViewChanged();
  void SearchProgress(double fraction);
  void SearchDone(std::vector<astro::ObservingWindow> ranked, bool cancelled);
  void ShowMessage(const QString& text);
  composer::CaptionTime CaptionTimeAt(double jd) const;
  std::shared_ptr<const composer::Features> CurrentFeatures() const;

  Settings settings_;
  std::optional<cli::TimeZone> zone_;
  double jd_ = 0;
  bool following_ = true;
  double sliderAnchor_ = 0;
  std::uint64_t serial_ = 0;

  // The data, read once; a file that cannot be read leaves its part empty with a message.
  std::optional<astro::PlanetTerms> earth_;
  disc::AlbedoMap map_;
  std::vector<astro::LunarFeature> gazetteer_;
  // Of each gazetteer feature, in its order: the sine and cosine of its latitude and its
  // longitude (radians), for the nearest feature under the pointer.
  struct FeaturePoint {
    double sinLatitude, cosLatitude, longitude;
  };
  std::vector<FeaturePoint> featurePoints_;
  std::vector<astro::LunarFeature> labelled_;
  std::optional<astro::LunarFeature> feature_;
  QString dataProblem_;

  std::unique_ptr<FrameWorker> worker_;
  std::shared_ptr<FrameResult> shown_;
  // The instant (jd and place) the limb list was last made for; the list depends on nothing else.
  std::optional<std::pair<double, std::optional<astro::Observer>>> limbFor_;
  composer::TextCache texts_;
  common::Language language_;

  struct Search;
  std::unique_ptr<Search> search_;

  // While playing: the frames drawn ahead on the processors, in the order they are shown, and
  // the instant of the next one to begin.
  struct Ahead {
    FrameRequest request;
    std::future<composer::Frame> frame;
  };
  std::deque<Ahead> ahead_;
  double nextPlayJd_ = 0;
  void StopAhead();

  DiscView* disc_ = nullptr;
  QLineEdit* timeEdit_ = nullptr;
  QSlider* slider_ = nullptr;
  QLabel* zoneLabel_ = nullptr;
  QPushButton* playButton_ = nullptr;
  QLineEdit* featureEdit_ = nullptr;
  QLabel* featureValues_ = nullptr;
  QSpinBox* bestDays_ = nullptr;
  QDoubleSpinBox* sunMin_ = nullptr;
  QDoubleSpinBox* sunMax_ = nullptr;
  QDoubleSpinBox* moonMin_ = nullptr;
  QComboBox* sky_ = nullptr;
  QPushButton* searchButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTableWidget* bestTable_ = nullptr;
  QListWidget* limbList_ = nullptr;
  QTimer* playTimer_ = nullptr;
  QTimer* followTimer_ = nullptr;
  QAction* playAction_ = nullptr;
  QActionGroup* orientGroup_ = nullptr;
  QActionGroup* flipGroup_ = nullptr;
  QActionGroup* labelsGroup_ = nullptr;
  QActionGroup* shadingGroup_ = nullptr;
  QAction* gridAction_ = nullptr;
  QAction* meanAction_ = nullptr;
};

// The present instant of the system clock as a Julian Day (UT).
double JdNow();

}  // namespace observer
