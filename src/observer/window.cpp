#include "observer/window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimeZone>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <future>

#include "astro/angles.h"
#include "astro/libration.h"
#include "cli/cli_common.h"
#include "cli/feature_common.h"
#include "cli/gif_frames.h"
#include "cli/row_series.h"
#include "common/atomic_file.h"
#include "common/io_error.h"
#include "composer/disc_file.h"
#include "gif/gif_writer.h"
#include "observer/disc_view.h"
#include "platform/translation.h"

#ifndef LIBRATION_MOON_MAP
#error "LIBRATION_MOON_MAP must name the albedo map of the Moon"
#endif

namespace observer {

namespace {

// The window's texts, German as written, through the program's translation.
QString Tr(const char* context, const char* german) {
  return QString::fromStdString(platform::Tr(context, german));
}

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// A synodic month, for the slider over the lunation around the instant.
constexpr double SynodicMonth = 29.530589;
constexpr int SliderHours = 354;  // half a lunation either side, in hours
// Features at the limb: within this many degrees of it and at least this large, as limb's
// defaults.
constexpr double LimbWithin = 5, LimbMinDiameter = 20;

constexpr const char* KeysText =
    platform::TrNoop("observer",
                     "Links/Rechts: eine Stunde zurück/vor\n"
                     "Umschalt+Links/Rechts: ein Tag\n"
                     "Strg+Links/Rechts: zehn Minuten\n"
                     "Leertaste: abspielen und anhalten (+/-: schneller, langsamer)\n"
                     "N: zurück zur Gegenwart\n"
                     "Strg+F: Formation suchen, Strg+B: ihre besten Nächte\n"
                     "Strg+L: Ort\n"
                     "Strg+S: Bild speichern, Strg+Umschalt+S: Animation\n"
                     "G: Gitter, M: mittlerer Rand, O: Norden oben\n"
                     "Strg+Q: Ende");

// Completion as the command line matches names: the typed text and the names compared without
// case and diacritics ("schrod" offers "Schrödinger"), the name put in as the gazetteer writes it.
class FoldingCompleter : public QCompleter {
 public:
  using QCompleter::QCompleter;
  QStringList splitPath(const QString& path) const override {
    return {QString::fromStdString(astro::FoldName(path.toStdString()))};
  }
  QString pathFromIndex(const QModelIndex& index) const override {
    return index.data(Qt::DisplayRole).toString();
  }
};

// The search was cancelled: thrown from its progress report to end it early.
struct SearchCancelled {};

// "DD.MM.YYYY hh:mm" of an ISO 8601 local time, seconds kept when asked.
QString Civil(const std::string& iso, bool seconds) {
  const std::size_t t = iso.find('T');
  if (t == std::string::npos || t < 6 || iso.size() < t + 9) return Q(iso);
  const std::string date =
      iso.substr(t - 2, 2) + "." + iso.substr(t - 5, 2) + "." + iso.substr(0, t - 6);
  return Q(date + " " + iso.substr(t + 1, seconds ? 8 : 5));
}

QString Degrees(double v, int decimals, bool sign) {
  QString s = QString::number(v, 'f', decimals);
  if (sign && v >= 0) s.prepend('+');
  if (common::LanguageFromEnvironment() == common::Language::German) s.replace('.', ',');
  return s + QChar(0x00B0);
}

}  // namespace

double JdNow() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const double seconds = std::chrono::duration<double>(now).count();
  return 2440587.5 + seconds / 86400;
}

struct ObserverWindow::Search {
  std::atomic<bool> cancel{false};
  std::thread thread;
  ~Search() {
    cancel = true;
    if (thread.joinable()) thread.join();
  }
};

ObserverWindow::ObserverWindow(Start start, QWidget* parent)
    : QMainWindow(parent),
      settings_(std::move(start.settings)),
      language_(common::LanguageFromEnvironment()) {
  setWindowTitle(Tr("observer", "Mond am Ort"));
  std::string zone = settings_.zone;
  if (zone.empty()) zone = QTimeZone::systemTimeZoneId().toStdString();
  try {
    zone_ = cli::TimeZone::Use(zone.empty() ? "UTC" : zone);
  } catch (const cli::UsageError&) {
    zone_ = cli::TimeZone::Use("UTC");
  }
  following_ = !start.jd;
  jd_ = start.jd.value_or(JdNow());
  sliderAnchor_ = jd_;

  disc_ = new DiscView(this);
  setCentralWidget(disc_);
  disc_->Resized = [this] { RequestFrame(); };
  disc_->Pointer = [this](double x, double y, bool inside) { Hover(x, y, inside); };

  LoadData(start);
  if (!settings_.feature.empty()) {
    for (const astro::LunarFeature& f : gazetteer_)
      if (f.name == settings_.feature) feature_ = f;
  }
  BuildMenus();
  BuildTimeBar();
  BuildSidePanel();
  statusBar();

  playTimer_ = new QTimer(this);
  playTimer_->setInterval(16);
  connect(playTimer_, &QTimer::timeout, this, [this] { PlayTick(); });
  followTimer_ = new QTimer(this);
  // Once a minute, on the minute.
  followTimer_->setInterval(60000);
  connect(followTimer_, &QTimer::timeout, this, [this] { FollowNow(); });
  followTimer_->start();

  if (earth_) {
    worker_ = std::make_unique<FrameWorker>(*earth_, map_, [this](std::shared_ptr<FrameResult> r) {
      QMetaObject::invokeMethod(
          this, [this, r] { FrameDrawn(r); }, Qt::QueuedConnection);
    });
  }
  if (!settings_.geometry.isEmpty()) restoreGeometry(settings_.geometry);
  if (!dataProblem_.isEmpty()) disc_->SetProblem(dataProblem_);
  ShowTime();
  UpdateFeaturePanel();
  RequestFrame();
  disc_->setFocus();
}

ObserverWindow::~ObserverWindow() {
  StopAhead();
  search_.reset();
  worker_.reset();
}

std::string Start::DefaultMapPath() {
  return LIBRATION_MOON_MAP;
}

void ObserverWindow::LoadData(const Start& start) {
  QStringList problems;
  try {
    earth_ = astro::ReadEarthTerms(start.planetDirectory);
  } catch (const IoError& e) {
    problems << Q(e.what());
  }
  try {
    map_ = composer::ReadAlbedoMap(start.mapPath);
  } catch (const IoError& e) {
    problems << Q(e.what());
    // The globe in one grey, so that phase and libration still show.
    map_ = {2, 2, std::vector<std::uint8_t>(4, 140)};
  }
  try {
    gazetteer_ = astro::ReadGazetteer(start.gazetteerPath);
    labelled_ = composer::LabelledFeatures(gazetteer_);
    featurePoints_.reserve(gazetteer_.size());
    for (const astro::LunarFeature& g : gazetteer_) {
      const double gl = g.latitude * astro::DegToRad;
      const double go = g.longitude * astro::DegToRad;
      featurePoints_.push_back({std::sin(gl), std::cos(gl), go});
    }
  } catch (const IoError& e) {
    problems << Q(e.what());
  }
  if (!problems.isEmpty()) {
    dataProblem_ = problems.join('\n');
    std::fprintf(stderr, "libration-observer: %s\n", dataProblem_.toLocal8Bit().constData());
  }
}

void ObserverWindow::BuildMenus() {
  QMenu* file = menuBar()->addMenu(Tr("observer", "&Datei"));
  QAction* save =
      file->addAction(Tr("observer", "Bild &speichern …"), this, [this] { SaveDialog(); });
  save->setShortcut(QKeySequence::Save);
  QAction* anim = file->addAction(Tr("observer", "&Animation speichern …"), this,
                                  [this] { SaveAnimationDialog(); });
  anim->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  QAction* place = file->addAction(Tr("observer", "&Ort …"), this, [this] { PlaceDialog(); });
  place->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  file->addSeparator();
  QAction* quit = file->addAction(Tr("observer", "&Beenden"), this, [this] { close(); });
  quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  QMenu* view = menuBar()->addMenu(Tr("observer", "&Ansicht"));
  const auto group = [&](QMenu* menu, std::initializer_list<std::pair<const char*, int>> items,
                         int chosen) {
    auto* g = new QActionGroup(this);
    for (const auto& [text, value] : items) {
      QAction* a = menu->addAction(Tr("observer", text));
      a->setCheckable(true);
      a->setData(value);
      a->setChecked(value == chosen);
      g->addAction(a);
    }
    connect(g, &QActionGroup::triggered, this, [this] { ViewChanged(); });
    return g;
  };
  const composer::FrameOptions& v = settings_.view;
  orientGroup_ = group(view,
                       {{platform::TrNoop("observer", "&Norden oben"), 0},
                        {platform::TrNoop("observer", "&Zenit oben"), 1}},
                       v.orient == composer::Orient::Zenith ? 1 : 0);
  orientGroup_->actions()[0]->setShortcut(QKeySequence(Qt::Key_O));
  view->addSeparator();
  flipGroup_ = group(view,
                     {{platform::TrNoop("observer", "&Nicht gespiegelt"), 0},
                      {platform::TrNoop("observer", "Gespiegelt links–rechts (&Zenitspiegel)"), 1},
                      {platform::TrNoop("observer", "Gespiegelt oben–unten"), 2},
                      {platform::TrNoop("observer", "Auf dem Kopf (&Fernrohr)"), 3}},
                     (v.flipX ? 1 : 0) + (v.flipY ? 2 : 0));
  view->addSeparator();
  labelsGroup_ = group(view,
                       {{platform::TrNoop("observer", "Keine &Namen"), 0},
                        {platform::TrNoop("observer", "Namen am &Rand"), 1},
                        {platform::TrNoop("observer", "Namen am &Terminator"), 2}},
                       v.labels == composer::Labels::Limb         ? 1
                       : v.labels == composer::Labels::Terminator ? 2
                                                                  : 0);
  view->addSeparator();
  gridAction_ = view->addAction(Tr("observer", "&Gitter (15°)"));
  gridAction_->setCheckable(true);
  gridAction_->setChecked(v.grid > 0);
  gridAction_->setShortcut(QKeySequence(Qt::Key_G));
  connect(gridAction_, &QAction::toggled, this, [this] { ViewChanged(); });
  meanAction_ = view->addAction(Tr("observer", "&Mittlerer Rand"));
  meanAction_->setCheckable(true);
  meanAction_->setChecked(v.meanOverlays);
  meanAction_->setShortcut(QKeySequence(Qt::Key_M));
  connect(meanAction_, &QAction::toggled, this, [this] { ViewChanged(); });
  view->addSeparator();
  shadingGroup_ = group(view,
                        {{platform::TrNoop("observer", "Beleuchtung &Sonne"), 0},
                         {platform::TrNoop("observer", "Beleuchtung &flach"), 1}},
                        v.shading == disc::Shading::Flat ? 1 : 0);
  view->addSeparator();
  QAction* find = view->addAction(Tr("observer", "Formation &suchen"), this, [this] {
    featureEdit_->setFocus();
    featureEdit_->selectAll();
  });
  find->setShortcut(QKeySequence::Find);
  QAction* best =
      view->addAction(Tr("observer", "&Beste Nächte suchen"), this, [this] { StartBestSearch(); });
  best->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));

  QMenu* time = menuBar()->addMenu(Tr("observer", "&Zeit"));
  const auto stepAction = [&](const char* text, double days, QKeySequence key) {
    QAction* a = time->addAction(Tr("observer", text), this, [this, days] { Step(days); });
    a->setShortcut(key);
    addAction(a);
  };
  stepAction(platform::TrNoop("observer", "Eine Stunde &vor"), 1.0 / 24,
             QKeySequence(Qt::Key_Right));
  stepAction(platform::TrNoop("observer", "Eine Stunde &zurück"), -1.0 / 24,
             QKeySequence(Qt::Key_Left));
  stepAction(platform::TrNoop("observer", "Einen &Tag vor"), 1,
             QKeySequence(Qt::SHIFT | Qt::Key_Right));
  stepAction(platform::TrNoop("observer", "Einen Tag zurück"), -1,
             QKeySequence(Qt::SHIFT | Qt::Key_Left));
  stepAction(platform::TrNoop("observer", "Zehn &Minuten vor"), 10.0 / 1440,
             QKeySequence(Qt::CTRL | Qt::Key_Right));
  stepAction(platform::TrNoop("observer", "Zehn Minuten zurück"), -10.0 / 1440,
             QKeySequence(Qt::CTRL | Qt::Key_Left));
  time->addSeparator();
  playAction_ =
      time->addAction(Tr("observer", "&Abspielen / Anhalten"), this, [this] { TogglePlay(); });
  playAction_->setShortcut(QKeySequence(Qt::Key_Space));
  QAction* faster = time->addAction(Tr("observer", "Schneller abspielen"), this, [this] {
    settings_.playHours = std::min(settings_.playHours * 2, 24.0 * 30);
    ShowMessage(Tr("observer", "Abspielen: %1 h je Bild").arg(settings_.playHours));
  });
  faster->setShortcut(QKeySequence(Qt::Key_Plus));
  QAction* slower = time->addAction(Tr("observer", "Langsamer abspielen"), this, [this] {
    settings_.playHours = std::max(settings_.playHours / 2, 1.0 / 60);
    ShowMessage(Tr("observer", "Abspielen: %1 h je Bild").arg(settings_.playHours));
  });
  slower->setShortcut(QKeySequence(Qt::Key_Minus));
  QAction* now = time->addAction(Tr("observer", "&Jetzt"), this, [this] {
    following_ = true;
    FollowNow();
  });
  now->setShortcut(QKeySequence(Qt::Key_N));
  for (QAction* a : {playAction_, faster, slower, now}) addAction(a);

  QMenu* help = menuBar()->addMenu(Tr("observer", "&Hilfe"));
  help->addAction(Tr("observer", "&Tasten"), this, [this] {
    QMessageBox::information(this, Tr("observer", "Tasten"), Tr("observer", KeysText));
  });
  help->addAction(Tr("observer", "Ü&ber"), this, [this] {
    QMessageBox::about(this, Tr("observer", "Über"),
                       Tr("observer",
                          "libration-observer: der Mond, wie er am eigenen Ort steht, "
                          "mit Libration, Phase und den besten Nächten einer "
                          "Formation.") +
                           "\n" LIBRATION_VERSION);
  });
}

void ObserverWindow::BuildTimeBar() {
  QToolBar* bar = addToolBar(Tr("observer", "Zeit"));
  bar->setObjectName("time");
  bar->setMovable(false);
  const auto button = [&](const char* text, const char* tip, double days) {
    auto* b = new QPushButton(Tr("observer", text), bar);
    b->setToolTip(Tr("observer", tip));
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, days] { Step(days); });
    bar->addWidget(b);
  };
  button(platform::TrNoop("observer", "−1 d"),
         platform::TrNoop("observer", "Einen Tag zurück (Umschalt+Links)"), -1);
  button(platform::TrNoop("observer", "−1 h"),
         platform::TrNoop("observer", "Eine Stunde zurück (Links)"), -1.0 / 24);
  button(platform::TrNoop("observer", "−10 min"),
         platform::TrNoop("observer", "Zehn Minuten zurück (Strg+Links)"), -10.0 / 1440);
  timeEdit_ = new QLineEdit(bar);
  timeEdit_->setObjectName("timeEdit");
  timeEdit_->setToolTip(
      Tr("observer", "Datum und Uhrzeit T.M.JJJJ HH.MM in der Zeitzone; Eingabe übernimmt"));
  timeEdit_->setFixedWidth(fontMetrics().horizontalAdvance("00.00.00000 00.00") + 16);
  connect(timeEdit_, &QLineEdit::returnPressed, this, [this] {
    TimeEdited();
    disc_->setFocus();
  });
  bar->addWidget(timeEdit_);
  zoneLabel_ = new QLabel(bar);
  bar->addWidget(zoneLabel_);
  button(platform::TrNoop("observer", "+10 min"),
         platform::TrNoop("observer", "Zehn Minuten vor (Strg+Rechts)"), 10.0 / 1440);
  button(platform::TrNoop("observer", "+1 h"),
         platform::TrNoop("observer", "Eine Stunde vor (Rechts)"), 1.0 / 24);
  button(platform::TrNoop("observer", "+1 d"),
         platform::TrNoop("observer", "Einen Tag vor (Umschalt+Rechts)"), 1);
  playButton_ = new QPushButton(Tr("observer", "Abspielen"), bar);
  playButton_->setFocusPolicy(Qt::NoFocus);
  playButton_->setToolTip(Tr("observer", "Abspielen und anhalten (Leertaste)"));
  connect(playButton_, &QPushButton::clicked, this, [this] { TogglePlay(); });
  bar->addWidget(playButton_);
  auto* nowButton = new QPushButton(Tr("observer", "Jetzt"), bar);
  nowButton->setFocusPolicy(Qt::NoFocus);
  nowButton->setToolTip(Tr("observer", "Zur Gegenwart und ihr folgen (N)"));
  connect(nowButton, &QPushButton::clicked, this, [this] {
    following_ = true;
    FollowNow();
  });
  bar->addWidget(nowButton);

  addToolBarBreak();
  QToolBar* lunation = addToolBar(Tr("observer", "Lunation"));
  lunation->setObjectName("lunation");
  lunation->setMovable(false);
  slider_ = new QSlider(Qt::Horizontal, lunation);
  slider_->setObjectName("lunationSlider");
  slider_->setRange(-SliderHours, SliderHours);
  slider_->setToolTip(Tr("observer", "Die Lunation um den gezeigten Zeitpunkt, stundenweise"));
  slider_->setFocusPolicy(Qt::NoFocus);
  connect(slider_, &QSlider::sliderMoved, this, [this](int hours) {
    following_ = false;
    jd_ = sliderAnchor_ + hours / 24.0;
    ShowTime();
    RequestFrame();
  });
  lunation->addWidget(new QLabel(Tr("observer", " Lunation "), lunation));
  lunation->addWidget(slider_);
}

void ObserverWindow::BuildSidePanel() {
  auto* dock = new QDockWidget(Tr("observer", "Formation"), this);
  dock->setObjectName("featureDock");
  auto* panel = new QWidget(dock);
  auto* layout = new QVBoxLayout(panel);
  featureEdit_ = new QLineEdit(panel);
  featureEdit_->setObjectName("featureEdit");
  featureEdit_->setPlaceholderText(Tr("observer", "Name der Formation (Strg+F)"));
  auto* names = new QStandardItemModel(featureEdit_);
  for (const astro::LunarFeature& f : gazetteer_) {
    auto* item = new QStandardItem(Q(f.name));
    item->setData(Q(astro::FoldName(f.name)), Qt::UserRole);
    names->appendRow(item);
  }
  auto* completer = new FoldingCompleter(names, featureEdit_);
  completer->setCompletionRole(Qt::UserRole);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  completer->setFilterMode(Qt::MatchStartsWith);
  featureEdit_->setCompleter(completer);
  if (feature_) featureEdit_->setText(Q(feature_->name));
  connect(featureEdit_, &QLineEdit::returnPressed, this, [this] {
    const std::string text = featureEdit_->text().trimmed().toStdString();
    if (text.empty()) {
      feature_.reset();
      settings_.feature.clear();
      UpdateFeaturePanel();
      RequestFrame();
      return;
    }
    ChooseFeature(text);
  });
  connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
          [this](const QString& name) { ChooseFeature(name.toStdString()); });
  layout->addWidget(featureEdit_);
  featureValues_ = new QLabel(panel);
  featureValues_->setObjectName("featureValues");
  featureValues_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  featureValues_->setWordWrap(true);
  layout->addWidget(featureValues_);

  auto* best = new QGroupBox(Tr("observer", "Beste Nächte"), panel);
  auto* form = new QFormLayout(best);
  bestDays_ = new QSpinBox(best);
  bestDays_->setRange(1, 366);
  bestDays_->setValue(settings_.bestDays);
  form->addRow(Tr("observer", "Tage ab dem Zeitpunkt"), bestDays_);
  sunMin_ = new QDoubleSpinBox(best);
  sunMax_ = new QDoubleSpinBox(best);
  for (QDoubleSpinBox* b : {sunMin_, sunMax_}) {
    b->setRange(-90, 90);
    b->setDecimals(1);
    b->setSuffix("°");
  }
  sunMin_->setValue(settings_.conditions.SunElevationMin);
  sunMax_->setValue(settings_.conditions.SunElevationMax);
  auto* sunRow = new QHBoxLayout;
  sunRow->addWidget(sunMin_);
  sunRow->addWidget(new QLabel(Tr("observer", "bis"), best));
  sunRow->addWidget(sunMax_);
  form->addRow(Tr("observer", "Sonnenhöhe dort"), sunRow);
  moonMin_ = new QDoubleSpinBox(best);
  moonMin_->setRange(0, 90);
  moonMin_->setDecimals(1);
  moonMin_->setSuffix("°");
  moonMin_->setValue(settings_.conditions.MoonAltitudeMin);
  form->addRow(Tr("observer", "Mondhöhe mindestens"), moonMin_);
  sky_ = new QComboBox(best);
  sky_->addItem(Tr("observer", "bürgerliche Dämmerung (Sonne unter −6°)"), -6.0);
  sky_->addItem(Tr("observer", "nautische Dämmerung (Sonne unter −12°)"), -12.0);
  sky_->addItem(Tr("observer", "astronomische Nacht (Sonne unter −18°)"), -18.0);
  sky_->addItem(Tr("observer", "auch am Tag"), 0.0);
  const double sky = settings_.conditions.SunAltitudeMax.value_or(0);
  sky_->setCurrentIndex(std::max(0, sky_->findData(sky)));
  form->addRow(Tr("observer", "Himmel"), sky_);
  auto* buttons = new QHBoxLayout;
  searchButton_ = new QPushButton(Tr("observer", "Suchen"), best);
  searchButton_->setObjectName("searchButton");
  cancelButton_ = new QPushButton(Tr("observer", "Abbrechen"), best);
  cancelButton_->setEnabled(false);
  connect(searchButton_, &QPushButton::clicked, this, [this] { StartBestSearch(); });
  connect(cancelButton_, &QPushButton::clicked, this, [this] { CancelBestSearch(); });
  buttons->addWidget(searchButton_);
  buttons->addWidget(cancelButton_);
  form->addRow(buttons);
  progress_ = new QProgressBar(best);
  progress_->setRange(0, 1000);
  progress_->setValue(0);
  form->addRow(progress_);
  layout->addWidget(best);
  bestTable_ = new QTableWidget(0, 5, panel);
  bestTable_->setObjectName("bestTable");
  bestTable_->setHorizontalHeaderLabels({Tr("observer", "Höhepunkt"), Tr("observer", "von"),
                                         Tr("observer", "bis"), Tr("observer", "Stunden"),
                                         Tr("observer", "Abstand")});
  bestTable_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  bestTable_->setSelectionBehavior(QAbstractItemView::SelectRows);
  bestTable_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(bestTable_, &QTableWidget::cellActivated, this, [this](int row, int) {
    const QTableWidgetItem* item = bestTable_->item(row, 0);
    if (item != nullptr) SetJd(item->data(Qt::UserRole).toDouble());
  });
  layout->addWidget(bestTable_, 1);
  panel->setMaximumWidth(fontMetrics().horizontalAdvance(QString(34, 'M')));
  dock->setWidget(panel);
  addDockWidget(Qt::RightDockWidgetArea, dock);

  auto* limbDock = new QDockWidget(Tr("observer", "Am Rand"), this);
  limbDock->setObjectName("limbDock");
  limbList_ = new QListWidget(limbDock);
  limbList_->setObjectName("limbList");
  limbList_->setToolTip(
      Tr("observer", "Formationen ab 20 km, höchstens 5° vom Rand, die größten zuerst"));
  connect(limbList_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    ChooseFeature(item->data(Qt::UserRole).toString().toStdString());
  });
  limbDock->setWidget(limbList_);
  addDockWidget(Qt::RightDockWidgetArea, limbDock);

  QMenu* panels = menuBar()->actions().size() > 1 ? menuBar()->actions()[1]->menu() : nullptr;
  if (panels != nullptr) {
    panels->addSeparator();
    panels->addAction(dock->toggleViewAction());
    panels->addAction(limbDock->toggleViewAction());
  }
}

std::shared_ptr<const composer::Features> ObserverWindow::CurrentFeatures() const {
  auto f = std::make_shared<composer::Features>();
  if (settings_.view.labels != composer::Labels::None) f->labelled = labelled_;
  f->marked = feature_;
  return f;
}

composer::FrameOptions ObserverWindow::ShownOptions() const {
  composer::FrameOptions o = settings_.view;
  o.observer = settings_.place;
  if (!o.observer) o.orient = composer::Orient::North;
  const QSize size = disc_->FrameSize();
  o.width = size.width();
  o.height = size.height();
  return o;
}

bool ObserverWindow::Drawing() const {
  return worker_ && worker_->Busy();
}

void ObserverWindow::RequestFrame() {
  if (!worker_) return;
  FrameRequest r;
  r.serial = ++serial_;
  r.jd = jd_;
  r.options = ShownOptions();
  r.features = CurrentFeatures();
  worker_->Request(std::move(r));
}

composer::CaptionTime ObserverWindow::CaptionTimeAt(double jd) const {
  return composer::CaptionTimeOfIso(LocalIso(jd), zone_->Name());
}

std::string ObserverWindow::LocalIso(double jd) const {
  char text[96];
  const int n = zone_->Format(text, sizeof text, jd);
  return std::string(text, static_cast<std::size_t>(std::max(n, 0)));
}

void ObserverWindow::FrameDrawn(std::shared_ptr<FrameResult> r) {
  // A frame older than the one shown (the worker drops only those it has not begun) is late.
  if (shown_ && r->request.serial < shown_->request.serial) return;
  composer::AddTexts(r->frame, r->request.options, *r->request.features, texts_, language_,
                     CaptionTimeAt(r->request.jd));
  const disc::Picture& p = r->frame.picture;
  QImage image(p.Pixels.data(), p.Width, p.Height, p.Width, QImage::Format_Indexed8);
  QList<QRgb> colours;
  for (const auto& c : disc::DiscPalette()) colours << qRgb(c[0], c[1], c[2]);
  image.setColorTable(colours);
  QImage copy = image.copy();
  copy.setDevicePixelRatio(disc_->devicePixelRatioF());
  shown_ = std::move(r);
  disc_->SetImage(std::move(copy));
  UpdateFeaturePanel();
  UpdateLimbList();
}

void ObserverWindow::ShowTime() {
  if (!timeEdit_->hasFocus() || following_) timeEdit_->setText(Civil(LocalIso(jd_), false));
  zoneLabel_->setText(" " + Q(zone_->Name()) +
                      (following_ ? Tr("observer", " (jetzt)") : QString()) + " ");
  const double offset = (jd_ - sliderAnchor_) * 24;
  if (std::fabs(offset) > SliderHours) sliderAnchor_ = jd_;
  if (!slider_->isSliderDown())
    slider_->setValue(static_cast<int>(std::lround((jd_ - sliderAnchor_) * 24)));
}

void ObserverWindow::SetJd(double jd) {
  if (!(jd >= cli::EarliestJulianDay && jd <= cli::LatestJulianDay)) {
    ShowMessage(Tr("observer", "Zeitpunkt außerhalb von JD 990545 bis 3912545"));
    return;
  }
  following_ = false;
  jd_ = jd;
  sliderAnchor_ = jd;
  ShowTime();
  RequestFrame();
}

void ObserverWindow::Step(double days) {
  if (playTimer_->isActive()) TogglePlay();
  following_ = false;
  const double jd = jd_ + days;
  if (!(jd >= cli::EarliestJulianDay && jd <= cli::LatestJulianDay)) return;
  jd_ = jd;
  ShowTime();
  RequestFrame();
}

void ObserverWindow::TimeEdited() {
  const QStringList parts = timeEdit_->text().simplified().split(' ');
  std::optional<astro::CalDate> date;
  std::optional<double> time = 0.0;
  if (!parts.isEmpty()) date = cli::ParseDate(parts[0].toStdString());
  if (parts.size() > 1) {
    QString t = parts[1];
    t.replace(':', '.');
    time = cli::ParseTimeOfDay(t.toStdString());
  }
  std::optional<double> jd;
  if (date && time && parts.size() <= 2) jd = zone_->JulianDayOfLocal(*date, *time);
  if (!jd || !(*jd >= cli::EarliestJulianDay && *jd <= cli::LatestJulianDay)) {
    ShowMessage(Tr("observer", "Kein Zeitpunkt des Kalenders in dieser Zone: ") +
                timeEdit_->text() + Tr("observer", " (T.M.JJJJ HH.MM)"));
    timeEdit_->setText(Civil(LocalIso(jd_), false));
    return;
  }
  SetJd(*jd);
}

void ObserverWindow::TogglePlay() {
  if (playTimer_->isActive()) {
    playTimer_->stop();
    StopAhead();
    playButton_->setText(Tr("observer", "Abspielen"));
  } else {
    following_ = false;
    nextPlayJd_ = jd_ + settings_.playHours / 24;
    playTimer_->start();
    playButton_->setText(Tr("observer", "Anhalten"));
  }
}

bool ObserverWindow::Playing() const {
  return playTimer_->isActive();
}

void ObserverWindow::StopAhead() {
  // The frames under way end within a frame's time; their pictures are not wanted.
  for (Ahead& a : ahead_) a.frame.wait();
  ahead_.clear();
}

void ObserverWindow::PlayTick() {
  if (!earth_) return;
  // As many frames drawn ahead as there are processors (at most eight, at least two); one
  // shown each tick that finds the next one ready, so that playing runs as fast as the
  // processors draw, up to the timer's 60 frames a second.
  const auto most =
      static_cast<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 2u, 8u));
  const double step = settings_.playHours / 24;
  while (ahead_.size() < most && nextPlayJd_ + step <= cli::LatestJulianDay &&
         nextPlayJd_ >= cli::EarliestJulianDay) {
    Ahead a;
    a.request.serial = 0;
    a.request.jd = nextPlayJd_;
    a.request.options = ShownOptions();
    a.request.features = CurrentFeatures();
    const FrameRequest& r = a.request;
    a.frame = std::async(std::launch::async,
                         [this, jd = r.jd, options = r.options, features = r.features] {
                           return composer::DrawFrame(jd, options, *earth_, map_, *features);
                         });
    ahead_.push_back(std::move(a));
    nextPlayJd_ += step;
  }
  if (ahead_.empty()) {
    TogglePlay();
    return;
  }
  if (ahead_.front().frame.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  auto result = std::make_shared<FrameResult>();
  result->request = std::move(ahead_.front().request);
  result->frame = ahead_.front().frame.get();
  ahead_.pop_front();
  // A frame drawn for another size or view than the window's now is dropped.
  const composer::FrameOptions now = ShownOptions();
  if (result->request.options.width != now.width || result->request.options.height != now.height) {
    StopAhead();
    nextPlayJd_ = result->request.jd;
    return;
  }
  result->request.serial = ++serial_;
  jd_ = result->request.jd;
  ShowTime();
  FrameDrawn(std::move(result));
}

void ObserverWindow::FollowNow() {
  if (!following_) return;
  jd_ = JdNow();
  sliderAnchor_ = jd_;
  ShowTime();
  RequestFrame();
}

void ObserverWindow::ViewChanged() {
  composer::FrameOptions& v = settings_.view;
  v.orient = orientGroup_->checkedAction()->data().toInt() == 1 ? composer::Orient::Zenith
                                                                : composer::Orient::North;
  if (v.orient == composer::Orient::Zenith && !settings_.place) {
    ShowMessage(Tr("observer", "Zenit oben braucht einen Ort (Datei, Ort …)"));
  }
  const int flip = flipGroup_->checkedAction()->data().toInt();
  v.flipX = (flip & 1) != 0;
  v.flipY = (flip & 2) != 0;
  const int labels = labelsGroup_->checkedAction()->data().toInt();
  v.labels = labels == 1   ? composer::Labels::Limb
             : labels == 2 ? composer::Labels::Terminator
                           : composer::Labels::None;
  v.grid = gridAction_->isChecked() ? 15 : 0;
  v.meanOverlays = meanAction_->isChecked();
  v.shading = shadingGroup_->checkedAction()->data().toInt() == 1 ? disc::Shading::Flat
                                                                  : disc::Shading::Sun;
  if (!ahead_.empty()) {
    nextPlayJd_ = ahead_.front().request.jd;
    StopAhead();
  }
  RequestFrame();
}

bool ObserverWindow::ChooseFeature(const std::string& name) {
  const astro::FeatureLookup found = astro::FindFeature(gazetteer_, name);
  if (found.found == nullptr) {
    std::vector<const astro::LunarFeature*> nearest = found.nearest;
    ShowMessage((found.ambiguous ? Tr("observer", "Mehrdeutig; passend: ")
                                 : Tr("observer", "Keine Formation dieses Namens; am nächsten: ")) +
                Q(cli::NameList(nearest)));
    return false;
  }
  feature_ = *found.found;
  settings_.feature = feature_->name;
  featureEdit_->setText(Q(feature_->name));
  bestTable_->setRowCount(0);
  UpdateFeaturePanel();
  RequestFrame();
  return true;
}

void ObserverWindow::UpdateFeaturePanel() {
  if (!feature_) {
    featureValues_->setText(Tr("observer", "Keine Formation gewählt."));
    searchButton_->setEnabled(false);
    return;
  }
  searchButton_->setEnabled(search_ == nullptr && settings_.place.has_value() &&
                            earth_.has_value());
  QString text = Q(feature_->name) + "\n";
  if (shown_ && shown_->frame.marked) {
    const astro::FeatureGeometry& g = shown_->frame.marked->geometry;
    text += Tr("observer", "Abstand von der Mitte der Scheibe: ") + Degrees(g.distance, 1, false) +
            (g.distance > 90 ? Tr("observer", " (abgewandt)") : QString()) + "\n";
    text += Tr("observer", "Sonne über der Formation: ") + Degrees(g.sun_elevation, 1, true) +
            ", " + (g.sun_rising ? Tr("observer", "steigend") : Tr("observer", "sinkend")) + "\n";
    if (settings_.place && earth_) {
      const cli::MoonSeen seen = cli::MoonAt(shown_->request.jd, *earth_, settings_.place);
      text += Tr("observer", "Mondhöhe: ") + Degrees(astro::Degrees(seen.altitude), 1, true);
    } else {
      text += Tr("observer", "Mondhöhe: nur mit einem Ort");
    }
  }
  if (!settings_.place) text += "\n" + Tr("observer", "Die besten Nächte brauchen einen Ort.");
  featureValues_->setText(text);
}

void ObserverWindow::UpdateLimbList() {
  if (!shown_) {
    limbList_->clear();
    limbFor_.reset();
    return;
  }
  // A frame of the same instant drawn anew (other options, another size) has the same limb.
  const std::optional<astro::Observer>& place = shown_->request.options.observer;
  if (limbFor_ && limbFor_->first == shown_->request.jd &&
      limbFor_->second.has_value() == place.has_value() &&
      (!place || (limbFor_->second->Latitude == place->Latitude &&
                  limbFor_->second->Longitude == place->Longitude &&
                  limbFor_->second->Height == place->Height)))
    return;
  limbFor_.emplace(shown_->request.jd, place);
  limbList_->clear();
  struct OnLimb {
    const astro::LunarFeature* f;
    double distance;
  };
  std::vector<OnLimb> found;
  for (const astro::LunarFeature& f : gazetteer_) {
    if (f.diameter < LimbMinDiameter) continue;
    const astro::FeatureGeometry g =
        astro::FeatureGeometryAt(f.latitude * astro::DegToRad, f.longitude * astro::DegToRad,
                                 shown_->frame.instant.ephemeris);
    if (std::fabs(90 - g.distance) <= LimbWithin) found.push_back({&f, 90 - g.distance});
  }
  std::sort(found.begin(), found.end(), [](const OnLimb& a, const OnLimb& b) {
    if (a.f->diameter != b.f->diameter) return a.f->diameter > b.f->diameter;
    return a.f->name < b.f->name;
  });
  for (const OnLimb& l : found) {
    auto* item =
        new QListWidgetItem(Q(l.f->name) + QString("  (%1 km, ").arg(l.f->diameter, 0, 'f', 0) +
                                Degrees(l.distance, 1, true) + ")",
                            limbList_);
    item->setData(Qt::UserRole, Q(l.f->name));
  }
}

void ObserverWindow::Hover(double x, double y, bool inside) {
  if (!inside || !shown_) {
    statusBar()->clearMessage();
    return;
  }
  const composer::Frame& f = shown_->frame;
  const disc::DiscPlace place = disc::PlaceOf(f.picture.Width, f.picture.Height);
  double lat = 0, lon = 0;
  if (!disc::Unproject(f.instant.view, place, x, y, lat, lon)) {
    statusBar()->clearMessage();
    return;
  }
  // The nearest named feature, by the angle between the points.
  const astro::LunarFeature* nearest = nullptr;
  double best = -2;
  const double sl = std::sin(lat), cl = std::cos(lat);
  for (std::size_t i = 0; i < featurePoints_.size(); ++i) {
    const FeaturePoint& g = featurePoints_[i];
    const double c = sl * g.sinLatitude + cl * g.cosLatitude * std::cos(lon - g.longitude);
    if (c > best) {
      best = c;
      nearest = &gazetteer_[i];
    }
  }
  QString text = Tr("observer", "Breite ") + Degrees(astro::Degrees(lat), 2, true) +
                 Tr("observer", "  Länge ") + Degrees(astro::Degrees(lon), 2, true);
  if (nearest != nullptr) text += "  " + Tr("observer", "nahe ") + Q(nearest->name);
  statusBar()->showMessage(text);
}

void ObserverWindow::ShowMessage(const QString& text) {
  statusBar()->showMessage(text, 10000);
}

bool ObserverWindow::SetPlace(const std::optional<astro::Observer>& place,
                              const std::string& zone) {
  try {
    zone_ = cli::TimeZone::Use(zone);
  } catch (const cli::UsageError& e) {
    ShowMessage(Q(e.text));
    return false;
  }
  settings_.zone = zone;
  settings_.place = place;
  bestTable_->setRowCount(0);
  ShowTime();
  UpdateFeaturePanel();
  RequestFrame();
  return true;
}

void ObserverWindow::PlaceDialog() {
  QDialog dialog(this);
  dialog.setWindowTitle(Tr("observer", "Ort"));
  auto* form = new QFormLayout(&dialog);
  auto* centre = new QCheckBox(Tr("observer", "vom Erdmittelpunkt"), &dialog);
  auto* lat = new QLineEdit(&dialog);
  auto* lon = new QLineEdit(&dialog);
  auto* height = new QLineEdit(&dialog);
  auto* zone = new QComboBox(&dialog);
  zone->setEditable(true);
  for (const QByteArray& id : QTimeZone::availableTimeZoneIds())
    zone->addItem(QString::fromLatin1(id));
  zone->setCurrentText(Q(zone_->Name()));
  if (settings_.place) {
    lat->setText(QString::number(astro::Degrees(settings_.place->Latitude), 'f', 4));
    lon->setText(QString::number(astro::Degrees(settings_.place->Longitude), 'f', 4));
    height->setText(QString::number(settings_.place->Height, 'f', 0));
  } else {
    centre->setChecked(true);
    height->setText("0");
  }
  const auto enable = [=] {
    for (QLineEdit* e : {lat, lon, height}) e->setEnabled(!centre->isChecked());
  };
  connect(centre, &QCheckBox::toggled, &dialog, enable);
  enable();
  form->addRow(centre);
  form->addRow(Tr("observer", "Breite (Grad, Nord positiv)"), lat);
  form->addRow(Tr("observer", "Länge (Grad, Ost positiv)"), lon);
  form->addRow(Tr("observer", "Höhe (m)"), height);
  form->addRow(Tr("observer", "Zeitzone"), zone);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
    std::optional<astro::Observer> place;
    if (!centre->isChecked()) {
      const std::string text =
          (lat->text().trimmed() + "," + lon->text().trimmed() + "," + height->text().trimmed())
              .toStdString();
      place = cli::ParseObserverPlace(text);
      if (!place) {
        QMessageBox::warning(&dialog, Tr("observer", "Ort"),
                             Tr("observer",
                                "Kein Ort: Breite −90 bis 90, Länge −180 bis 360, Höhe "
                                "−500 bis 100000 m, mit Dezimalpunkt."));
        return;
      }
    }
    if (!SetPlace(place, zone->currentText().trimmed().toStdString())) {
      QMessageBox::warning(&dialog, Tr("observer", "Ort"),
                           Tr("observer", "Keine Zeitzone des Systems: ") + zone->currentText());
      return;
    }
    dialog.accept();
  });
  dialog.exec();
}

std::string ObserverWindow::SavePicture(const std::string& path, std::int32_t width,
                                        std::int32_t height) {
  if (!earth_) return dataProblem_.toStdString();
  const bool gif = QString::fromStdString(path).endsWith(".gif", Qt::CaseInsensitive);
  composer::FrameOptions o = ShownOptions();
  o.width = width;
  o.height = height;
  const auto features = CurrentFeatures();
  try {
    common::AtomicFile file(path);
    // The pixels and the file's encoding beside the interface's thread, which keeps handling
    // events meanwhile; the texts need its fonts and take it a moment only.
    const auto await = [](auto& pending) {
      while (pending.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      return pending.get();
    };
    auto drawing = std::async(
        std::launch::async, [&] { return composer::DrawFrame(jd_, o, *earth_, map_, *features); });
    composer::Frame f = await(drawing);
    composer::AddTexts(f, o, *features, texts_, language_, CaptionTimeAt(jd_));
    auto writing = std::async(std::launch::async, [&] {
      composer::WritePicture(file, path, f.picture, gif);
      return true;
    });
    await(writing);
  } catch (const IoError& e) {
    return e.what();
  }
  return {};
}

namespace {

// WxH from 64x64 to 4096x4096, as the command line takes it.
std::optional<std::pair<int, int>> ParseSize(const QString& text) {
  const QStringList parts = text.trimmed().split('x');
  if (parts.size() != 2) return std::nullopt;
  bool okW = false, okH = false;
  const int w = parts[0].toInt(&okW), h = parts[1].toInt(&okH);
  if (!okW || !okH || w < 64 || h < 64 || w > 4096 || h > 4096) return std::nullopt;
  return std::pair{w, h};
}

}  // namespace

void ObserverWindow::SaveDialog() {
  const QString path = QFileDialog::getSaveFileName(
      this, Tr("observer", "Bild speichern"), "moon.png", Tr("observer", "Bilder (*.png *.gif)"));
  if (path.isEmpty()) return;
  if (!path.endsWith(".png", Qt::CaseInsensitive) && !path.endsWith(".gif", Qt::CaseInsensitive)) {
    QMessageBox::warning(this, Tr("observer", "Bild speichern"),
                         Tr("observer", "Der Name muss auf .png oder .gif enden."));
    return;
  }
  bool ok = false;
  const QSize shown = disc_->FrameSize();
  const QString size = QInputDialog::getText(
      this, Tr("observer", "Bild speichern"), Tr("observer", "Größe BxH (64x64 bis 4096x4096)"),
      QLineEdit::Normal, QString("%1x%2").arg(shown.width()).arg(shown.height()), &ok);
  if (!ok) return;
  const auto wh = ParseSize(size);
  if (!wh) {
    QMessageBox::warning(this, Tr("observer", "Bild speichern"),
                         Tr("observer", "Keine Größe: ") + size);
    return;
  }
  const std::string error = SavePicture(path.toStdString(), wh->first, wh->second);
  if (!error.empty())
    QMessageBox::warning(this, Tr("observer", "Bild speichern"), Q(error));
  else
    ShowMessage(Tr("observer", "Gespeichert: ") + path);
}

void ObserverWindow::SaveAnimationDialog() {
  if (!earth_) return;
  const QString path = QFileDialog::getSaveFileName(this, Tr("observer", "Animation speichern"),
                                                    "moon.gif", Tr("observer", "GIF (*.gif)"));
  if (path.isEmpty()) return;
  bool ok = false;
  const int count = QInputDialog::getInt(this, Tr("observer", "Animation speichern"),
                                         Tr("observer", "Bilder"), 30, 1, 100000, 1, &ok);
  if (!ok) return;
  const double hours = QInputDialog::getDouble(this, Tr("observer", "Animation speichern"),
                                               Tr("observer", "Stunden von Bild zu Bild"), 24,
                                               -876600, 876600, 3, &ok);
  if (!ok) return;
  const QSize shown = disc_->FrameSize();
  QProgressDialog progress(Tr("observer", "Animation speichern …"), Tr("observer", "Abbrechen"), 0,
                           count, this);
  progress.setWindowModality(Qt::WindowModal);
  const std::string error =
      SaveAnimation(path.toStdString(), count, hours / 24, std::min(shown.width(), 1024),
                    std::min(shown.height(), 1024), &progress);
  if (!error.empty())
    QMessageBox::warning(this, Tr("observer", "Animation speichern"), Q(error));
  else if (!progress.wasCanceled())
    ShowMessage(Tr("observer", "Gespeichert: ") + path);
}

std::string ObserverWindow::SaveAnimation(const std::string& path, int count, double step,
                                          std::int32_t width, std::int32_t height,
                                          QProgressDialog* progress) {
  if (!earth_) return dataProblem_.toStdString();
  composer::FrameOptions o = ShownOptions();
  o.width = width;
  o.height = height;
  const auto features = CurrentFeatures();
  const double first = jd_;
  const double last = first + static_cast<double>(count - 1) * step;
  if (!(last >= cli::EarliestJulianDay && last <= cli::LatestJulianDay))
    return Tr("observer", "Die Animation reicht über JD 990545 bis 3912545 hinaus.").toStdString();
  try {
    common::AtomicFile file(path);
    bool cancelled = false;
    file.WriteThrough([&](const std::string& name) {
      // A tenth of a second a frame, as the command's default --delay 100; each frame after the
      // first as the rectangle that changed, by the command's own encoder.
      cli::GifFrames animation(name, o.width, o.height, disc::DiscPalette(), 10);
      std::optional<disc::Picture> before;
      std::deque<std::future<composer::Frame>> pending;
      int next = 0;
      for (int k = 0; k < count && !cancelled; ++k) {
        while (next < count && next - k < 4) {
          const double jd = cli::InstantSeries{first, step, count}.At(next);
          pending.push_back(std::async(std::launch::async, [this, &o, &features, jd] {
            return composer::DrawFrame(jd, o, *earth_, map_, *features);
          }));
          ++next;
        }
        while (pending.front().wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
          QApplication::processEvents();
        composer::Frame f = pending.front().get();
        pending.pop_front();
        composer::AddTexts(f, o, *features, texts_, language_, CaptionTimeAt(f.instant.jd));
        animation.Write(animation.Encode(before ? &*before : nullptr, f.picture, k), k);
        before = std::move(f.picture);
        if (progress != nullptr) {
          progress->setValue(k + 1);
          cancelled = progress->wasCanceled();
        }
      }
      for (auto& p : pending) p.wait();
      if (!cancelled) animation.Finish();
    });
    if (!cancelled) file.Commit();
  } catch (const IoError& e) {
    return e.what();
  }
  return {};
}

void ObserverWindow::StartBestSearch() {
  if (search_ || !feature_ || !settings_.place || !earth_) return;
  if (!(sunMin_->value() < sunMax_->value())) {
    ShowMessage(Tr("observer", "Die Sonne: der erste Wert muss unter dem zweiten liegen."));
    return;
  }
  settings_.bestDays = bestDays_->value();
  settings_.conditions.SunElevationMin = sunMin_->value();
  settings_.conditions.SunElevationMax = sunMax_->value();
  settings_.conditions.MoonAltitudeMin = moonMin_->value();
  const double sky = sky_->currentData().toDouble();
  if (sky == 0)
    settings_.conditions.SunAltitudeMax.reset();
  else
    settings_.conditions.SunAltitudeMax = sky;
  const double days = settings_.bestDays, start = jd_;
  if (!(start + days <= cli::LatestJulianDay)) return;
  search_ = std::make_unique<Search>();
  searchButton_->setEnabled(false);
  cancelButton_->setEnabled(true);
  progress_->setValue(0);
  bestTable_->setRowCount(0);
  Search* s = search_.get();
  const astro::Observer place = *settings_.place;
  const astro::WindowConditions conditions = settings_.conditions;
  const double lat = feature_->latitude * astro::DegToRad,
               lon = feature_->longitude * astro::DegToRad;
  const astro::PlanetTerms* earth = &*earth_;
  s->thread = std::thread([this, s, place, conditions, lat, lon, earth, start, days] {
    std::vector<astro::ObservingWindow> ranked;
    bool cancelled = false;
    int last = -1;
    try {
      const astro::ObservingSite site(*earth, place, lat, lon);
      ranked = astro::RankedWindows(site, conditions, start, days, [&](double fraction) {
        if (s->cancel) throw SearchCancelled{};
        const int permille = static_cast<int>(fraction * 1000);
        if (permille != last) {
          last = permille;
          QMetaObject::invokeMethod(
              this, [this, fraction] { SearchProgress(fraction); }, Qt::QueuedConnection);
        }
      });
    } catch (const SearchCancelled&) {
      cancelled = true;
    }
    QMetaObject::invokeMethod(
        this,
        [this, ranked = std::move(ranked), cancelled]() mutable {
          SearchDone(std::move(ranked), cancelled);
        },
        Qt::QueuedConnection);
  });
}

void ObserverWindow::CancelBestSearch() {
  if (search_) search_->cancel = true;
}

void ObserverWindow::SearchProgress(double fraction) {
  progress_->setValue(static_cast<int>(fraction * 1000));
}

void ObserverWindow::SearchDone(std::vector<astro::ObservingWindow> ranked, bool cancelled) {
  search_.reset();
  cancelButton_->setEnabled(false);
  UpdateFeaturePanel();
  if (cancelled) {
    progress_->setValue(0);
    ShowMessage(Tr("observer", "Suche abgebrochen."));
    return;
  }
  progress_->setValue(1000);
  constexpr std::size_t Shown = 20;
  if (ranked.size() > Shown) ranked.resize(Shown);
  bestTable_->setRowCount(static_cast<int>(ranked.size()));
  for (std::size_t k = 0; k < ranked.size(); ++k) {
    const astro::ObservingWindow& w = ranked[k];
    const int row = static_cast<int>(k);
    auto* peak = new QTableWidgetItem(Civil(LocalIso(w.Peak), true));
    peak->setData(Qt::UserRole, w.Peak);
    bestTable_->setItem(row, 0, peak);
    bestTable_->setItem(row, 1, new QTableWidgetItem(Civil(LocalIso(w.Window.Start), true)));
    bestTable_->setItem(row, 2, new QTableWidgetItem(Civil(LocalIso(w.Window.End), true)));
    bestTable_->setItem(
        row, 3,
        new QTableWidgetItem(QString::number((w.Window.End - w.Window.Start) * 24, 'f', 2)));
    bestTable_->setItem(row, 4, new QTableWidgetItem(Degrees(w.AtPeak.Distance, 2, false)));
  }
  if (ranked.empty()) ShowMessage(Tr("observer", "Keine Nacht erfüllt die Bedingungen."));
}

void ObserverWindow::closeEvent(QCloseEvent* event) {
  settings_.geometry = saveGeometry();
  settings_.bestDays = bestDays_->value();
  SaveSettings(settings_);
  event->accept();
}

}  // namespace observer
