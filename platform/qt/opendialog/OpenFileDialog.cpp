#include "platform/qt/opendialog/OpenFileDialog.h"

#include "platform/qt/look/Accessibility.h"
#include "platform/qt/look/WaitingText.h"

#include "platform/qt/opendialog/CurrentRow.h"
#include "platform/qt/opendialog/FileNames.h"
#include "platform/qt/opendialog/FocusedRow.h"
#include "platform/qt/opendialog/FolderListing.h"
#include "platform/qt/opendialog/FolderModel.h"
#include "platform/qt/opendialog/Places.h"
#include "platform/qt/opendialog/ShownNames.h"
#include "platform/qt/opendialog/Sizes.h"
#include "platform/qt/opendialog/SortKeys.h"
#include "platform/qt/opendialog/SpokenCompletion.h"
#include "platform/qt/threads/Detached.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStringListModel>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <unistd.h>
#include <utility>

namespace {

// The dialog's words are those of Qt's own file dialog, so that Qt's
// translations serve it.
QString Tr(const char* text) { return QCoreApplication::translate("QFileDialog", text); }

QToolButton* ToolButton(QWidget* parent, QStyle::StandardPixmap icon, const char* tip)
{
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(icon, nullptr, parent));
    button->setToolTip(Tr(tip));
    button->setAccessibleName(Tr(tip));  // a reader says what it does, not just "button"
    button->setAutoRaise(true);
    return button;
}

// `text` with a keyboard shortcut: its first letter that no other label of
// the dialog uses, unless it has one already.
QString WithShortcut(const QString& text, const QString& other)
{
    if (text.contains(u'&'))
        return text;
    const qsizetype taken = other.indexOf(u'&');
    const QChar used = taken >= 0 && taken + 1 < other.size() ? other.at(taken + 1).toLower() : QChar();
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i).isLetter() && text.at(i).toLower() != used)
            return text.left(i) + u'&' + text.mid(i);
    return text;
}

QString Problem(const QString& folder, int error)
{
    if (error == ENOENT)
        return Tr("%1\nDirectory not found.\nPlease verify the correct directory name was given.").arg(folder);
    // Which folder, and the system's words for why it cannot be read.
    return folder + u'\n' + QString::fromLocal8Bit(std::strerror(error));
}

QString CurrentFolder()
{
    char here[PATH_MAX];
    return getcwd(here, sizeof here) ? NameFromBytes(here) : QStringLiteral("/");
}

// A ".." after a link leads where the system takes it, to the parent of the
// link's target: the part up to the last ".." is resolved by the system.
// Where that part does not exist, the text is all there is to go by.
QString ResolveDotDot(const QString& path, bool askTheSystem)
{
    const QStringList parts = path.split(u'/');
    const qsizetype last = parts.lastIndexOf(QStringLiteral(".."));
    if (last < 0 || !askTheSystem)
        return QDir::cleanPath(path);
    const QString upTo = parts.mid(0, last + 1).join(u'/');
    char* resolved = realpath(BytesFromName(upTo).constData(), nullptr);
    if (!resolved)
        return QDir::cleanPath(path);
    QString result = NameFromBytes(resolved);
    free(resolved);
    const QString rest = parts.mid(last + 1).join(u'/');
    return rest.isEmpty() ? result : QDir::cleanPath(result + u'/' + rest);
}

// What the dialog waits for, at most, before it goes on without the answer
// of a file system and shows it is waiting: what answers at once is acted on
// at once, keys and all.
constexpr std::chrono::milliseconds kPatience{150};
// How long a look goes unseen before the dialog shows it is waiting.
constexpr int kShowWaitingAfterMs = 400;

// The place a row of the list of places stands for (AddPlace).
Place PlaceOf(const QListWidgetItem* item)
{
    return {Place::Kind(item->data(Qt::UserRole + 1).toInt()), item->data(Qt::UserRole + 2).toString(),
            item->data(Qt::UserRole).toString()};
}

bool Among(const std::vector<Place>& places, const Place& place)
{
    return std::find(places.begin(), places.end(), place) != places.end();
}

int RowOfPlace(const QListWidget* list, const Place& place)
{
    for (int i = 0; i < list->count(); ++i)
        if (PlaceOf(list->item(i)) == place)
            return i;
    return -1;
}

}  // namespace

QString ResolveTypedName(const QString& folder, const QString& typed, const QString& home, bool askTheSystem)
{
    if (typed.isEmpty())
        return {};
    QString path = typed;
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = home + path.mid(1);
    else if (!QDir::isAbsolutePath(path))
        path = folder + QLatin1Char('/') + path;
    return ResolveDotDot(path, askTheSystem);
}

OpenFileDialog::OpenFileDialog(QWidget* owner)
    : QDialog(owner), model_(new FolderModel(style()->standardIcon(QStyle::SP_DirIcon, nullptr, this),
                                             style()->standardIcon(QStyle::SP_FileIcon, nullptr, this), this))
{
    setWindowTitle(Tr("Open"));
    // A large block goes back to the system when freed: left to itself, the
    // C library raises this threshold after the first such block, and a huge
    // folder's listings would then stay in the heap after the dialog closes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    looks_ = std::make_shared<Mailbox>(this);
    waiting_ = new QTimer(this);
    waiting_->setSingleShot(true);
    connect(waiting_, &QTimer::timeout, this, [this] {
        problem_->setText(WaitingText(ShownName(lookingAt_)));
        problem_->show();
        setCursor(Qt::BusyCursor);
    });
    BuildWidgets();
    BuildShortcuts();
    listing_ = std::make_unique<FolderListing>([this](FolderContents contents) { ShowContents(std::move(contents)); });
    const QFontMetrics metrics = fontMetrics();
    // Room for the places and four columns, on a small screen no more than it has.
    const QRect screen = (owner ? owner->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    resize(std::min(metrics.averageCharWidth() * 125, screen.width() * 9 / 10),
           std::min(metrics.height() * 26, screen.height() * 9 / 10));
}

OpenFileDialog::~OpenFileDialog() { looks_->Close(); }

// What `path` is, asked away from the window's thread (Detached.h), since a
// file system may take any time to answer: a share that stopped answering, a
// dying USB stick. `then` gets the answer unless a newer look, or the dialog
// closing, has overtaken it; meanwhile the dialog answers and shows that it
// waits, and Esc gives up the waiting with the dialog.
void OpenFileDialog::Look(const QString& path, std::function<FoundName()> find,
                          std::function<void(const FoundName&)> then)
{
    const std::uint64_t number = ++look_;
    const bool answered =
        RunAwayWaiting<FoundName>(looks_, kPatience, std::move(find), [this, number, then](FoundName found) {
            if (number != look_)
                return;
            StopWaiting();
            then(found);
        });
    if (!answered && number == look_) {
        lookingAt_ = path;
        waiting_->start(kShowWaitingAfterMs);
    }
}

// What `path` is: a plain look, for a path already resolved.
void OpenFileDialog::LookAt(const QString& path, std::function<void(const FoundName&)> then)
{
    Look(
        path,
        [path] {
            return FoundName{path, Exists(path), IsFolder(path)};
        },
        std::move(then));
}

void OpenFileDialog::StopWaiting()
{
    if (!waiting_->isActive() && cursor().shape() != Qt::BusyCursor)
        return;
    waiting_->stop();
    unsetCursor();
    problem_->hide();
}

void OpenFileDialog::BuildWidgets()
{
    folderEdit_ = new QLineEdit(this);
    backButton_ = ToolButton(this, QStyle::SP_ArrowBack, "Back");
    forwardButton_ = ToolButton(this, QStyle::SP_ArrowForward, "Forward");
    upButton_ = ToolButton(this, QStyle::SP_FileDialogToParent, "Parent Directory");
    places_ = new QListWidget(this);
    view_ = new QTreeView(this);
    SetUpView();
    FillPlaces();
    problem_ = new QLabel(this);
    MakeReadableText(problem_);  // a reader goes through why the folder cannot be shown as through a message
    problem_->setTextFormat(Qt::PlainText);
    problem_->setWordWrap(true);
    problem_->hide();
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName(QStringLiteral("fileNameEdit"));
    completions_ = new QStringListModel(this);
    // The completions are names; the line shows them as the list does.
    auto* completer = new QCompleter(new ShownNames(completions_, this), this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
    // Its list may hold a whole folder's names: rows of one height are
    // laid out without measuring each.
    if (auto* popup = qobject_cast<QListView*>(completer->popup()))
        popup->setUniformItemSizes(true);
    nameEdit_->setCompleter(completer);
    SpeakCompletions(completer, nameEdit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, Qt::Vertical, this);

    auto* folderLabel = new QLabel(WithShortcut(Tr("Look in:"), Tr("File &name:")), this);
    folderLabel->setBuddy(folderEdit_);
    auto* nameLabel = new QLabel(Tr("File &name:"), this);
    nameLabel->setBuddy(nameEdit_);
    auto* tools = new QHBoxLayout;
    tools->setSpacing(0);
    for (QToolButton* b : {backButton_, forwardButton_, upButton_})
        tools->addWidget(b);
    auto* grid = new QGridLayout(this);
    grid->addWidget(folderLabel, 0, 0);
    grid->addWidget(folderEdit_, 0, 1);
    grid->addLayout(tools, 0, 2);
    auto* lists = new QHBoxLayout;
    lists->addWidget(places_);
    lists->addWidget(view_, 1);
    grid->addLayout(lists, 1, 0, 1, 3);
    grid->addWidget(problem_, 2, 0, 1, 3);
    grid->addWidget(nameLabel, 3, 0);
    grid->addWidget(nameEdit_, 3, 1);
    grid->addWidget(buttons, 3, 2, 2, 1);
    grid->setRowStretch(1, 1);
    setTabOrder(nameEdit_, buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &OpenFileDialog::Confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(backButton_, &QToolButton::clicked, this, &OpenFileDialog::Back);
    connect(forwardButton_, &QToolButton::clicked, this, &OpenFileDialog::Forward);
    connect(upButton_, &QToolButton::clicked, this, &OpenFileDialog::Up);
}

// One row a name, formatted only while on screen; the size and date columns
// are as wide as their widest text can be, so no row is measured.
void OpenFileDialog::SetUpView()
{
    view_->setModel(model_);
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setContextMenuPolicy(Qt::ActionsContextMenu);
    view_->setAccessibleName(Tr("Detail View"));
    view_->viewport()->installEventFilter(this);
    NameCurrentRowOnFocus(view_);

    QHeaderView* header = view_->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    header->setSectionResizeMode(FolderModel::NameColumn, QHeaderView::Stretch);
    const QFontMetrics metrics = fontMetrics();
    const int margin = 4 * metrics.averageCharWidth();
    // The widest sizes: bytes in words, and the most digits a unit shows.
    const int widestSize = std::max(metrics.horizontalAdvance(SizeText(1023)),
                                    metrics.horizontalAdvance(SizeText((Q_INT64_C(1) << 40) - 1)));
    const QString widestDate = QLocale().toString(QDateTime({2000, 12, 28}, {23, 59}), QLocale::ShortFormat);
    header->resizeSection(FolderModel::SizeColumn, widestSize + margin);
    header->resizeSection(FolderModel::ModifiedColumn, metrics.horizontalAdvance(widestDate) + margin);
    header->resizeSection(FolderModel::TypeColumn, metrics.averageCharWidth() * 18);
    // A click on a column's header sorts by it, a second click the other way
    // up; folders stay first. The listing sorts, off this thread.
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(FolderModel::NameColumn, Qt::AscendingOrder);
    connect(header, &QHeaderView::sortIndicatorChanged, this, &OpenFileDialog::SortBy);

    connect(view_, &QTreeView::doubleClicked, this, &OpenFileDialog::Activated);
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { CurrentChanged(index); });
}

// One click on a place, or Enter on it, goes there. When a volume comes or
// goes the list changes by the places that came or went, and only then: the
// mount table tells of every mount on the system, and a list made anew under
// the keyboard would lose its current row and be read out again.
void OpenFileDialog::FillPlaces()
{
    places_->setAccessibleName(Tr("Sidebar"));
    places_->setSelectionMode(QAbstractItemView::SingleSelection);
    places_->setUniformItemSizes(true);
    NameCurrentRowOnFocus(places_);
    const auto fill = [this] {
        std::vector<Place> places = Places();
        if (places == placesListed_)
            return;
        for (int i = places_->count() - 1; i >= 0; --i)
            if (!Among(places, PlaceOf(places_->item(i))))
                delete places_->takeItem(i);
        for (const Place& place : places) {
            if (Among(placesListed_, place))
                continue;
            if (place.kind != Place::Volume) {
                AddPlace(place);
                continue;
            }
            // Each volume shows once its file system says the user may enter
            // it, and not before: a stick that hangs holds up none of the rest.
            RunAway<bool>(
                looks_, [path = place.path] { return CanEnter(path); },
                [this, place](bool enterable) {
                    if (enterable && Among(placesListed_, place) && RowOfPlace(places_, place) < 0)
                        AddPlace(place);
                });
        }
        placesListed_ = std::move(places);
    };
    fill();
    new VolumeWatch(fill, this);
    connect(places_, &QListWidget::itemClicked, this, &OpenFileDialog::PlaceChosen);
    // Enter; a double click is a click already.
    connect(places_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (QApplication::mouseButtons() == Qt::NoButton)
            PlaceChosen(item);
    });
}

void OpenFileDialog::PlaceChosen(const QListWidgetItem* item)
{
    if (!item)
        return;
    LookAt(item->data(Qt::UserRole).toString(), [this](const FoundName& found) {
        if (found.isFolder)
            GoTo(found.path);
        else
            QApplication::beep();
    });
}

// A place's row: volumes after the root, before the folders chosen earlier.
void OpenFileDialog::AddPlace(const Place& place)
{
    const bool drive = place.kind == Place::Root || place.kind == Place::Volume;
    auto* item = new QListWidgetItem(style()->standardIcon(drive ? QStyle::SP_DriveHDIcon : QStyle::SP_DirIcon),
                                     ShownName(place.name));
    item->setData(Qt::UserRole, place.path);
    item->setData(Qt::UserRole + 1, int(place.kind));
    item->setData(Qt::UserRole + 2, place.name);
    item->setToolTip(QDir::toNativeSeparators(ShownName(place.path)));
    int row = places_->count();
    if (place.kind == Place::Volume)
        while (row > 0 && places_->item(row - 1)->data(Qt::UserRole + 1).toInt() == Place::Recent)
            --row;
    places_->insertItem(row, item);
    // As wide as its names, within bounds: a long folder's name is cut short.
    const QFontMetrics metrics = places_->fontMetrics();
    int widest = 0;
    for (int i = 0; i < places_->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(places_->item(i)->text()));
    const int chars = metrics.averageCharWidth();
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, places_);
    places_->setFixedWidth(std::clamp(widest + icon + 4 * chars, 14 * chars, 30 * chars));
    // Under the keyboard the current place stays where the user left it.
    if (!places_->hasFocus())
        MarkPlace();
}

// The place the folder shown is, picked out; none when it is no place.
void OpenFileDialog::MarkPlace()
{
    for (int i = 0; i < places_->count(); ++i)
        if (places_->item(i)->data(Qt::UserRole).toString() == folder_) {
            SetCurrentRow(places_, places_->model()->index(i, 0));
            return;
        }
    SetCurrentRow(places_, {});
}

void OpenFileDialog::SortBy(int column, Qt::SortOrder order)
{
    const FolderSort sort = FolderModel::SortFor(column, order);
    if (sort == sort_)
        return;
    sort_ = sort;
    if (!folder_.isEmpty()) {
        listing_->Request(folder_, withHidden_, sort_, false);
        orderToTell_ = true;  // once the rows are in it
    }
}

void OpenFileDialog::BuildShortcuts()
{
    const auto shortcut = [this](QKeySequence keys, QWidget* where, auto slot) {
        auto* s = new QShortcut(keys, where);
        s->setContext(where == this ? Qt::WindowShortcut : Qt::WidgetShortcut);
        connect(s, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this, &OpenFileDialog::Back);
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Right), this, &OpenFileDialog::Forward);
    shortcut(QKeySequence(Qt::ALT | Qt::Key_Up), this, &OpenFileDialog::Up);
    shortcut(QKeySequence(Qt::Key_Backspace), view_, &OpenFileDialog::Up);
    shortcut(QKeySequence(Qt::Key_F5), this, &OpenFileDialog::Refresh);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this, [this] {
        folderEdit_->setFocus();
        folderEdit_->selectAll();
    });

    auto* hidden = new QAction(Tr("Show &hidden files"), this);
    hidden->setCheckable(true);
    hidden->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    hidden->setShortcutContext(Qt::WindowShortcut);
    connect(hidden, &QAction::triggered, this, &OpenFileDialog::ToggleHidden);
    addAction(hidden);
    view_->addAction(hidden);
    SortFromTheKeyboard(view_->header());
}

// The names keep the room the widest of them needs, or twenty letters: the
// type column gives up room first, down to a few letters, then the dialog
// grows as far as the screen lets it; a name wider still keeps its room and
// the list scrolls sideways. At ordinary sizes the type keeps its eighteen.
void OpenFileDialog::KeepRoomForNames()
{
    QHeaderView* header = view_->header();
    const int chars = view_->fontMetrics().averageCharWidth();
    const int fixed = header->sectionSize(FolderModel::SizeColumn) + header->sectionSize(FolderModel::ModifiedColumn);
    const int need = std::max(namesNeed_, 20 * chars);
    const int spare = view_->viewport()->width() - fixed - need;
    header->resizeSection(FolderModel::TypeColumn, std::clamp(spare, 8 * chars, 18 * chars));
    if (spare >= 8 * chars) {
        header->setSectionResizeMode(FolderModel::NameColumn, QHeaderView::Stretch);
    } else {
        header->setSectionResizeMode(FolderModel::NameColumn, QHeaderView::Interactive);
        header->resizeSection(FolderModel::NameColumn, need);
    }
}

// The room `name` needs in the list: its icon, its text and the cell's margins.
int OpenFileDialog::NameNeed(const QString& name) const
{
    const QFontMetrics metrics = view_->fontMetrics();
    const int icon = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view_);
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view_) + 1;
    return metrics.horizontalAdvance(ShownName(name)) + icon + 4 * margin + metrics.averageCharWidth();
}

// The room the widest of `names` needs: the longest names of a folder, which
// the listing picks out, so that a folder of many names is not measured.
int OpenFileDialog::NamesNeed(const QStringList& names) const
{
    int widest = 0;
    for (const QString& name : names)
        widest = std::max(widest, NameNeed(name));
    return widest;
}

// Wider, within the screen, when the names need more room than the list has.
void OpenFileDialog::GrowForNames()
{
    QHeaderView* header = view_->header();
    const int chars = view_->fontMetrics().averageCharWidth();
    const int wanted = namesNeed_ + header->sectionSize(FolderModel::SizeColumn) +
                       header->sectionSize(FolderModel::ModifiedColumn) + 8 * chars;
    const int short_ = wanted - view_->viewport()->width();
    if (short_ <= 0 || !screen())
        return;
    const QRect room = screen()->availableGeometry();
    // The window manager's frame, or room for one it has not told of yet.
    const int frame = std::max(frameGeometry().width() - width(), 16);
    const int width = std::min(this->width() + short_, room.width() - frame);
    if (width <= this->width())
        return;
    resize(width, height());
    if (isVisible())  // centred across the screen, the frame's room on either side
        move(room.left() + (room.width() - width - (frameGeometry().width() - this->width())) / 2, y());
}

bool OpenFileDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view_->viewport() && event->type() == QEvent::Resize)
        KeepRoomForNames();
    return QDialog::eventFilter(watched, event);
}

// Hidden, the dialog stops watching its folder, which may go on changing
// for as long as the program runs; shown again, it reads the folder anew.
void OpenFileDialog::setVisible(bool visible)
{
    QDialog::setVisible(visible);
    if (visible) {
        chosen_.clear();
        nameEdit_->setFocus();
        nameEdit_->selectAll();
    } else {
        listing_->Stop();
        ++look_;  // an answer still to come is of no use now
        StopWaiting();
        // A folder of a million names takes hundreds of megabytes: given
        // back while the dialog is closed. It is read anew when shown.
        model_->Clear();
        completions_->setStringList({});
        select_.clear();
        malloc_trim(0);
    }
}

void OpenFileDialog::SelectFile(const QString& path)
{
    const auto elsewhere = [this, path] {
        GoTo(folder_.isEmpty() ? CurrentFolder() : folder_);
        nameEdit_->setText(ShownName(path));
    };
    if (!path.startsWith(u'/')) {
        elsewhere();
        return;
    }
    LookAt(FolderOf(path), [this, path, elsewhere](const FoundName& folder) {
        if (!folder.isFolder) {
            elsewhere();
            return;
        }
        toSelect_ = NameIn(path);
        GoTo(folder.path);
        nameEdit_->setText(ShownName(NameIn(path)));
    });
}

// Until a file is chosen, the name line as written, the system asked nothing.
QString OpenFileDialog::SelectedFile() const
{
    if (!chosen_.isEmpty())
        return chosen_;
    // The line shows names as the list does; what is typed there is read the same way.
    return ResolveTypedName(folder_, NameFromShown(nameEdit_->text()), QDir::homePath(), false);
}

void OpenFileDialog::Refresh() { GoTo(folder_.isEmpty() ? CurrentFolder() : folder_, false); }

void OpenFileDialog::GoTo(const QString& folder, bool remember)
{
    const QString target = QDir::cleanPath(QDir(folder_).absoluteFilePath(folder));
    if (target != folder_) {
        if (remember && !folder_.isEmpty()) {
            back_.append(folder_);
            forward_.clear();
        }
        folder_ = target;
        folderEdit_->setText(QDir::toNativeSeparators(ShownName(folder_)));
        model_->SetEntries({});
        completions_->setStringList({});
    }
    listed_ = false;
    listing_->Request(folder_, withHidden_, sort_);
    // A folder on a share that stopped answering may never be listed: after
    // a moment the dialog says that it waits.
    lookingAt_ = folder_;
    waiting_->start(kShowWaitingAfterMs);
    UpdateButtons();
    MarkPlace();
}

void OpenFileDialog::Back()
{
    if (back_.isEmpty())
        return;
    forward_.append(folder_);
    GoTo(back_.takeLast(), false);
}

void OpenFileDialog::Forward()
{
    if (forward_.isEmpty())
        return;
    back_.append(folder_);
    GoTo(forward_.takeLast(), false);
}

// Up a level, with the folder we came from picked out.
void OpenFileDialog::Up()
{
    if (folder_ == QLatin1String("/"))
        return;
    toSelect_ = NameIn(folder_);
    GoTo(FolderOf(folder_));
}

void OpenFileDialog::ShowContents(FolderContents contents)
{
    if (contents.folder != folder_)
        return;
    if (contents.changesOnly) {
        ShowChanges(contents);
        return;
    }
    switch (contents.part) {
    case FolderContents::Rest:
        ShowRest(std::move(contents));
        return;
    case FolderContents::Details:
        model_->SetDetails(contents.firstRow, contents.entries);
        return;
    case FolderContents::Completions:
        completions_->setStringList(std::move(contents.completions));
        return;
    case FolderContents::Whole:
        break;
    }
    const FolderEntry* current = model_->Entry(view_->currentIndex());
    const QString keep = !toSelect_.isEmpty() ? toSelect_ : current ? current->name : QString();
    toSelect_.clear();
    select_.clear();

    StopWaiting();
    listed_ = true;
    problem_->setVisible(contents.error != 0);
    if (contents.error)
        problem_->setText(Problem(folder_, contents.error));
    namesNeed_ = NamesNeed(contents.longest);
    model_->SetEntries(std::move(contents.entries));
    GrowForNames();
    KeepRoomForNames();
    // A folder that comes in parts sends its completions last; until then
    // the name line completes from what it had.
    if (contents.complete)
        completions_->setStringList(std::move(contents.completions));
    // The row we came from, or the one that was current; in a list with the
    // focus, the first row failing those, so that the focus is on a row a
    // reader can say. One not among the first rows may come with the rest.
    const int found = keep.isEmpty() ? -1 : model_->RowOf(keep);
    MakeCurrent(found < 0 && view_->hasFocus() && model_->rowCount() > 0 ? 0 : found);
    if (found < 0 && !contents.complete)
        select_ = keep;  // after the first row is made current, which would drop it
}

// `row` current (none, for -1) and in view, the list at its left end:
// centring a name wider than the list would scroll it sideways, taking the
// headers, the row's start and the other columns out of view.
void OpenFileDialog::MakeCurrent(int row)
{
    if (row >= 0) {
        const QModelIndex index = model_->index(row, FolderModel::NameColumn);
        SetCurrentRow(view_, index);
        view_->scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
    view_->horizontalScrollBar()->setValue(view_->horizontalScrollBar()->minimum());
    if (std::exchange(orderToTell_, false))
        TellOrder(this, view_->header());
}

// The rest of a folder that came in parts, below its first rows: those stay
// where they are, and so does the current row, unless the one to pick out
// is among the rest.
void OpenFileDialog::ShowRest(FolderContents rest)
{
    model_->Append(std::move(rest.entries));
    if (select_.isEmpty())
        return;
    const int row = model_->RowOf(select_);
    select_.clear();
    if (row >= 0)
        MakeCurrent(row);
}

// Changes to the folder shown while it is shown: the rows change where they
// are, the current one stays current, and the name line's completions follow.
void OpenFileDialog::ShowChanges(const FolderContents& changes)
{
    model_->Apply(changes.edits);
    const int need = namesNeed_;
    for (const FolderEdit& edit : changes.edits)
        if (edit.kind == FolderEdit::Insert)
            namesNeed_ = std::max(namesNeed_, NameNeed(edit.entry.name));
    if (namesNeed_ != need) {
        GrowForNames();
        KeepRoomForNames();
    }
    // A row at a time, found by halving: neither the list of a large folder
    // copied for each change, nor the completer's popup reset under typing.
    for (const FolderEdit& edit : changes.edits) {
        const QString& name = edit.entry.name;
        int row = -1;
        {
            const QStringList names = completions_->stringList();  // shared, not copied, until this goes
            if (edit.kind == FolderEdit::Insert) {
                row = int(std::lower_bound(names.begin(), names.end(), name, CompletionOrder) - names.begin());
            } else if (edit.kind == FolderEdit::Remove) {
                const auto [from, to] = std::equal_range(names.begin(), names.end(), name, CompletionOrder);
                if (const auto found = std::find(from, to, name); found != to)
                    row = int(found - names.begin());
            }
        }
        if (row < 0)
            continue;
        if (edit.kind == FolderEdit::Insert) {
            completions_->insertRows(row, 1);
            completions_->setData(completions_->index(row), name);
        } else {
            completions_->removeRows(row, 1);
        }
    }
}

// Open, Enter or Return: what it does depends on where the keyboard is.
void OpenFileDialog::Confirm()
{
    if (folderEdit_->hasFocus()) {
        FolderTyped();
        return;
    }
    if (view_->hasFocus() && view_->currentIndex().isValid()) {
        Activated(view_->currentIndex());
        return;
    }
    if (nameEdit_->text().isEmpty()) {
        if (const FolderEntry* e = model_->Entry(view_->currentIndex()); e && e->isFolder)
            GoTo(e->name);
        return;
    }
    const QString folder = folder_, typed = NameFromShown(nameEdit_->text()), home = QDir::homePath(),
                  suffix = defaultSuffix_;
    const auto find = [folder, typed, home, suffix] {
        FoundName found;
        found.path = ResolveTypedName(folder, typed, home);
        found.exists = Exists(found.path);
        found.isFolder = found.exists && IsFolder(found.path);
        // A name with no extension of its own that is not there gets the
        // default one.
        if (!found.exists && !suffix.isEmpty() && !NameIn(found.path).contains(u'.')) {
            found.path += QLatin1Char('.') + suffix;
            found.exists = Exists(found.path);
            found.isFolder = found.exists && IsFolder(found.path);
        }
        return found;
    };
    Look(typed, find, [this](const FoundName& found) { Chosen(found); });
}

// A folder's name goes into that folder, and the keyboard into its list,
// whose first row a reader then says (FocusIn and ShowContents pick it out):
// the user goes on from there, Tab back to the name line. Any other name is
// the choice, whether or not there is such a file.
void OpenFileDialog::Chosen(const FoundName& found)
{
    if (found.isFolder) {
        GoTo(found.path);
        nameEdit_->clear();
        view_->setFocus();
        return;
    }
    if (mustExist_ && !found.exists) {
        QApplication::beep();
        return;
    }
    chosen_ = found.path;
    RememberChosenFolder(FolderOf(found.path));
    accept();
}

void OpenFileDialog::Activated(const QModelIndex& index)
{
    const FolderEntry* e = model_->Entry(index);
    if (!e)
        return;
    if (e->isFolder) {
        GoTo(e->name);
        return;
    }
    nameEdit_->setText(ShownName(e->name, e->lookAlike));
    chosen_ = QDir::cleanPath(folder_ + u'/' + e->name);
    RememberChosenFolder(folder_);
    accept();
}

// A file picked out in the list is the name to open.
void OpenFileDialog::CurrentChanged(const QModelIndex& index)
{
    if (view_->hasFocus())
        select_.clear();  // the user has moved on: the rest of the folder moves nothing
    if (const FolderEntry* e = model_->Entry(index); e && !e->isFolder && view_->hasFocus())
        nameEdit_->setText(ShownName(e->name, e->lookAlike));
}

void OpenFileDialog::FolderTyped()
{
    const QString folder = folder_, typed = NameFromShown(folderEdit_->text()), home = QDir::homePath();
    const auto find = [folder, typed, home] {
        const QString path = ResolveTypedName(folder, typed, home);
        return FoundName{path, Exists(path), IsFolder(path)};
    };
    Look(typed, find, [this](const FoundName& found) {
        if (found.isFolder) {
            GoTo(found.path);
            view_->setFocus();
            return;
        }
        folderEdit_->setText(QDir::toNativeSeparators(ShownName(folder_)));
        QApplication::beep();
    });
}

void OpenFileDialog::ToggleHidden()
{
    withHidden_ = !withHidden_;
    Refresh();
}

void OpenFileDialog::UpdateButtons()
{
    backButton_->setEnabled(!back_.isEmpty());
    forwardButton_->setEnabled(!forward_.isEmpty());
    upButton_->setEnabled(folder_ != QLatin1String("/"));
}

void InstallOpenDialogAccessible() { RegisterWindowAccessible<OpenFileDialog, QAccessible::Dialog>(); }
