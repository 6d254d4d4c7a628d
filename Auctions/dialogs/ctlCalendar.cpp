/*
 * A month calendar widget on a seven-column grid. The grid holds a header row with arrows and a
 * month-and-year label, a weekday row, and 42 day labels. m_value is the selected date and m_shown
 * the first of the displayed month. redraw fills the day labels from m_shown, bolds today and
 * highlights m_value. Clicking a visible day selects it and emits dayClicked. The widget's fixed
 * size is recomputed from the font whenever the font changes.
 */
#include "ctlCalendar.h"

#include "TextForms.h"
#include "TimeSource.h"
#include "Twips.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace {

QDate today()
{
    return TimeSource::current().localNow().date();
}

} // namespace

ctlCalendar::ctlCalendar(QWidget* parent) : QWidget(parent)
{
    auto* grid = new QGridLayout(this);
    m_grid = grid;
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(0);

    auto* previous = new QToolButton(this);
    previous->setObjectName(QStringLiteral("lblPrevious"));
    previous->setArrowType(Qt::LeftArrow);
    previous->setAutoRaise(true);
    auto* next = new QToolButton(this);
    next->setObjectName(QStringLiteral("lblNext"));
    next->setArrowType(Qt::RightArrow);
    next->setAutoRaise(true);
    m_monthYear = new QLabel(this);
    m_monthYear->setObjectName(QStringLiteral("lblMonthYear"));
    m_monthYear->setAlignment(Qt::AlignCenter);
    grid->addWidget(previous, 0, 0);
    // The month label spans the five columns between the two arrows.
    grid->addWidget(m_monthYear, 0, 1, 1, 5);
    grid->addWidget(next, 0, 6);
    connect(previous, &QToolButton::clicked, this, &ctlCalendar::previousMonth);
    connect(next, &QToolButton::clicked, this, &ctlCalendar::nextMonth);

    const char* weekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    for (int column = 0; column < 7; ++column) {
        m_weekdays[column] = new QLabel(QString::fromLatin1(weekdays[column]), this);
        m_weekdays[column]->setObjectName(QStringLiteral("lblWeekday%1").arg(column));
        m_weekdays[column]->setAlignment(Qt::AlignCenter);
        grid->addWidget(m_weekdays[column], 1, column);
        grid->setColumnStretch(column, 1);
    }
    // Six weeks of seven cells are enough for a 31-day month that starts on Saturday: its last day
    // lands in cell 6 + 30 = 36.
    for (int i = 0; i < 42; ++i) {
        m_days[i] = new QLabel(this);
        m_days[i]->setObjectName(QStringLiteral("lblDay%1").arg(i));
        m_days[i]->setAlignment(Qt::AlignCenter);
        m_days[i]->installEventFilter(this);
        // A hidden day keeps its place in the grid.
        QSizePolicy policy = m_days[i]->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        m_days[i]->setSizePolicy(policy);
        // Cell i sits at row 2 + i / 7 and column i % 7. For example, cell 9 is row 3, column 2.
        grid->addWidget(m_days[i], 2 + i / 7, i % 7);
    }
    m_value = today();
    m_shown = QDate(m_value.year(), m_value.month(), 1);
    fitToFont();
    redraw();
}

void ctlCalendar::fitToFont()
{
    QFont bold = font();
    bold.setBold(true);
    m_monthYear->setFont(bold);
    // Every column as wide as the widest weekday caption or bold day number, with a blank either side,
    // so that neighbouring captions never touch in whatever font the desktop uses.
    const QFontMetrics plain(font());
    int widest = QFontMetrics(bold).horizontalAdvance(QStringLiteral("00"));
    for (const QLabel* caption : m_weekdays)
        widest = qMax(widest, plain.horizontalAdvance(caption->text()));
    // For example, a widest text of 20 pixels and a blank of 4 give columns at least 28 pixels
    // wide.
    const int column = widest + 2 * plain.horizontalAdvance(QLatin1Char(' '));
    for (int i = 0; i < 7; ++i)
        m_grid->setColumnMinimumWidth(i, column);
    // The layout is invalidated first so that its size hint reflects the new minimum widths.
    m_grid->invalidate();
    const QSize needed = m_grid->sizeHint().expandedTo(m_grid->minimumSize());
    // The size is never below the two twip sizes converted to pixels, and grows past them when the
    // font needs more room.
    setFixedSize(qMax(Twips::toPixels(2655), needed.width()), qMax(Twips::toPixels(2430), needed.height()));
}

void ctlCalendar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fitToFont();
        redraw();
    }
}

QDate ctlCalendar::Value() const
{
    // An invalid stored value reads as today's date rather than as an invalid date.
    return m_value.isValid() ? m_value : today();
}

void ctlCalendar::setValue(const QDate& value)
{
    if (!value.isValid())
        return;
    m_value = value;
    // Selecting a date also moves the display to that date's month.
    m_shown = QDate(value.year(), value.month(), 1);
    redraw();
}

void ctlCalendar::nextMonth()
{
    // m_shown is always the first of a month, so adding a month never clamps a day. For example, 1
    // January becomes 1 February.
    m_shown = m_shown.addMonths(1);
    redraw();
}

void ctlCalendar::previousMonth()
{
    m_shown = m_shown.addMonths(-1);
    redraw();
}

QString ctlCalendar::monthYearText() const
{
    return m_monthYear->text();
}

bool ctlCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 42; ++i) {
            // Only visible labels respond, so a click on an empty cell before or after the month
            // goes to the base filter.
            if (watched == m_days[i] && m_days[i]->isVisible()) {
                // The day number is read back from the label's text, so the date always lies in
                // the shown month. setValue redraws and moves the highlight there.
                const QDate day(m_shown.year(), m_shown.month(), m_days[i]->text().toInt());
                setValue(day);
                Q_EMIT dayClicked(day);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ctlCalendar::redraw()
{
    m_monthYear->setText(TextForms::monthAndYear(m_shown));
    for (QLabel* label : m_days) {
        // Every label is reset to empty, hidden, plain and unhighlighted, so cells used by the
        // previous month keep no text, bolding or highlight.
        label->setAutoFillBackground(false);
        label->setPalette(palette());
        QFont plain = font();
        plain.setBold(false);
        label->setFont(plain);
        label->setText(QString());
        label->hide();
    }
    // Sunday first: Qt counts Monday 1 to Sunday 7.
    const int first = m_shown.dayOfWeek() % 7;
    const QDate now = today();
    for (int day = 1; day <= m_shown.daysInMonth(); ++day) {
        QLabel* label = m_days[first + day - 1];
        const QDate date(m_shown.year(), m_shown.month(), day);
        label->setText(QString::number(day));
        // Today is bolded only when it falls in the shown month.
        if (date == now) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        // The selected day is highlighted only while its month is shown. After paging away with
        // the arrows, no cell is highlighted.
        if (date == m_value) {
            QPalette selected = palette();
            selected.setColor(QPalette::Window, palette().color(QPalette::Highlight));
            selected.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
            label->setPalette(selected);
            label->setAutoFillBackground(true);
        }
        label->show();
    }
}
