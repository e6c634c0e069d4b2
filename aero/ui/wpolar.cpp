#include "aero/ui/wpolar.h"

#include "aero/apameres.h"
#include "aero/polarview.h"

#include "core/calcul3d.h"
#include "core/designedit.h"
#include "core/designvalues.h"
#include "core/parastruct.h"
#include "widgets/numberfield.h"
#include "widgets/uihelpers.h"
#include "core/userinteraction.h"
#include "lines/loading.h"
#include "widgets/screenroom.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTextCursor>

#include <algorithm>
#include <array>

namespace {

const char* const kTitle = "aerodynamics - flow analysis";
constexpr int kTableMinimumHeight = 420;

QString twoDecimals(double v)
{
    return QStringLiteral("%1").arg(v, 0, 'f', 2);
}

// The fields that show and take a number of the design, all alike: stored
// when left, at every refresh and however the window closes.
struct NumberField {
    QLineEdit* field;
    const DesignValue& number;
    // The lines hang from it: the design is recomputed once it is stored.
    bool movesLines = false;
};

std::array<NumberField, 7> numberFields(WPolar* w)
{
    return {{
        {w->totaPilotlweightEdit, designvalue::kTotalWeight},
        {w->pullforceEdit, designvalue::kTowForce},
        {w->pilotfaceEdit, designvalue::kPilotArea},
        {w->ropesCdEdit, designvalue::kLinesCd},
        {w->pilotCdEdit, designvalue::kPilotCd},
        {w->oswaldEdit, designvalue::kOswaldFactor},
        {w->pilotshiftprocEdit, designvalue::kPilotShift, true},
    }};
}

// Takes a field's value into the design, unless the field still shows the
// design's own value: shown rounded to two decimals (and typed so again,
// with a decimal comma too), it is no value the user set. The value the
// design held when the window showed it (`found`), typed back as it was
// shown, is that value again, also after another was stored in between.
// Returns whether the design's value changed.
bool takeUnlessShown(const NumberField& f, ParaStruct* design, double found)
{
    double& value = f.number.at(*design);
    const QString shown = twoDecimals(value);
    const std::optional<double> typed =
        Input_From_Shown_Text(f.number.input, f.field->text(), {value, found}, twoDecimals);
    if (f.field->text().trimmed() == shown || (typed && *typed == value))
        return false;
    const double before = value;
    if (typed)
        value = *typed;
    else if (!Take_Input(f.field, f.number.input, &value, shown))
        return false;
    if (value == before)
        return false;
    // The lines hang from the pilot's new place; the canopy the solver saw
    // is the same.
    if (f.movesLines)
        Apply_Edit_Keeping_Results(design, GetApameClass(), DesignEdit::Wing);
    return true;
}

} // namespace

WPolar::WPolar(QWidget* parent, bool countLines, std::function<ParaStruct*()> shown)
    : QDialog(parent), shown(std::move(shown)), withBridleData(countLines)
{
    setupUi(this);
    Keep_Inside_Screen(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(printbutton, &QPushButton::clicked, this, &WPolar::PrintPolar_BaseTable);
    // A field stores its value when it is left.
    for (const NumberField& f : numberFields(this))
        connect(f.field, &QLineEdit::editingFinished, this, [this, f] {
            if (takeUnlessShown(f, design(), found.value(f.field)))
                emit edited();
            Set_Values();
        });
    results = GetApameClass();
    results->chartKind = polarchart::kSpeedPolar;
    noteFound();
    Set_Values();
    ShowCurrentModel();
    RefreshAll();
    baseTable->setMinimumHeight(kTableMinimumHeight);
}

WPolar::~WPolar() = default;

ParaStruct* WPolar::design() const
{
    return shown ? shown() : GetDataStruct();
}

void WPolar::Set_Values()
{
    const ParaStruct* design = this->design();
    if (design->flatArea == 0 && usable) {
        usable = false;
        Show_Warning(QLatin1String(kTitle),
                     QStringLiteral("Check your paraglider flat shape geometry data...the polar window will close"));
        if (isVisible())
            close();
    }
    filenamelabel->setText(design->projectName);
    for (const NumberField& f : numberFields(this))
        f.field->setText(twoDecimals(f.number.at(*design)));
    sumropeslenEdit->setText(twoDecimals(polar.totalLineLength));
}

bool WPolar::takeFields()
{
    bool any = false;
    for (const NumberField& f : numberFields(this))
        any = takeUnlessShown(f, design(), found.value(f.field)) || any;
    return any;
}

void WPolar::noteFound()
{
    const ParaStruct* design = this->design();
    for (const NumberField& f : numberFields(this))
        found[f.field] = f.number.at(*design);
}

// A field holding no value of its number gets the design's value back, and
// the user is told the range.
void WPolar::Get_Values()
{
    if (takeFields())
        emit edited();
    Set_Values();
}

void WPolar::showDesign()
{
    noteFound();
    Set_Values();
    ShowCurrentModel();
    RefreshAll();
}

void WPolar::reject()
{
    // The field being typed in is stored as the others were when they were
    // left.
    Get_Values();
    QDialog::reject();
}

void WPolar::ShowCurrentModel()
{
    const ParaStruct* design = this->design();
    const bool pulled = design->towForce > 0;
    if (design->smoothModel)
        modelEdit->setText(pulled ? QStringLiteral("PULLED-SMOOTH") : QStringLiteral("SMOOTH"));
    else
        modelEdit->setText(pulled ? QStringLiteral("PULLED-INFLATED") : QStringLiteral("INFLATED"));
}

void WPolar::RefreshAll()
{
    Get_Values();
    const ParaStruct* design = this->design();
    grafclasswidget->setDesign(design);
    // Results of another state of the design give no polar under this
    // design's head block: the table says why in place of the rows.
    const QString mismatch = Results_Design_Mismatch(*results, *design);
    QString problem = mismatch;
    if (mismatch.isEmpty()) {
        createPolar_BaseTable(*design, *results, withBridleData, &polar, &problem);
    } else {
        const LineTotals lines = getTotalBridleLength(*design, withBridleData);
        polar.totalLineLength = lines.length;
        polar.ropesArea = lines.area;
        polar.linesCounted = withBridleData;
        polar.rows.clear();
        polar.polarRowCount = 0;
    }
    // The line total as this computation found it.
    sumropeslenEdit->setText(twoDecimals(polar.totalLineLength));
    writeTable(problem);
    // Without a polar no chart: its tables hold nothing of these results.
    showChart(problem.isEmpty() ? results->chartKind : 0);
    // Told once per window; the table says it on every refresh.
    auto tell = [this](const QString& text) {
        if (teller)
            teller(QLatin1String(kTitle), text);
        else
            Show_Warning(QLatin1String(kTitle), text);
    };
    if (!problem.isEmpty() && !problemShown) {
        problemShown = true;
        tell(problem);
    }
    if (const QString note = Polar_Lines_Note(polar); !note.isEmpty() && !linesNoteShown) {
        linesNoteShown = true;
        tell(note);
    }
}

void WPolar::writeTable(const QString& emptyReason)
{
    tableFont = QFont(QStringLiteral("Arial"), 9, QFont::Normal);
    baseTable->setTabStopDistance(7 * QFontMetrics(tableFont).horizontalAdvance(QLatin1Char('X')));
    baseTable->setFont(tableFont);
    baseTable->clear();
    baseTable->setAlignment(Qt::AlignLeft);
    baseTable->setTextColor(Qt::black);
    for (const PolarTableLine& line : Polar_Table_Lines(*design(), polar, emptyReason)) {
        if (line.best) {
            baseTable->setTextColor(QColor(255, 0, 0));
            baseTable->append(line.text);
            baseTable->setTextColor(Qt::black);
        } else {
            baseTable->append(line.text);
        }
    }
    baseTable->setAlignment(Qt::AlignLeft);
    // The head block first in view.
    baseTable->moveCursor(QTextCursor::Start);
    baseTable->ensureCursorVisible();
}

void WPolar::showChart(int kind)
{
    PolarChart chart;
    if (Polar_Chart(*design(), polar, kind, &chart)) {
        grafclasswidget->load(chart);
    } else {
        // No chart: none of the polar's tables, whatever results they
        // were filled from, is drawn.
        chart = PolarChart();
        chart.title = QStringLiteral("no polar of the design shown: see the table");
        grafclasswidget->load(chart);
    }
}

void WPolar::PrintPolar_BaseTable()
{
    QPrinter printer(QPrinter::HighResolution);
    if (!User().print(&printer, QStringLiteral("Print the polar table")))
        return;
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setColorMode(QPrinter::GrayScale);
    baseTable->document()->print(&printer);
}

// ---------------------------------------------------------------- slots

void WPolar::on_cdButton_clicked()
{
    results->chartKind = polarchart::kDrag;
    RefreshAll();
}

void WPolar::on_clButton_clicked()
{
    results->chartKind = polarchart::kLift;
    RefreshAll();
}

void WPolar::on_cindButton_clicked()
{
    results->chartKind = polarchart::kGlideOverAlpha;
    RefreshAll();
}

void WPolar::on_cd_clButton_clicked()
{
    results->chartKind = polarchart::kGlideOverCalage;
    RefreshAll();
}

void WPolar::on_cmButton_clicked()
{
    results->chartKind = polarchart::kMoment;
    RefreshAll();
}

void WPolar::on_VyVxButton_clicked()
{
    results->chartKind = polarchart::kSpeedPolar;
    RefreshAll();
}

void WPolar::on_recalculatetableButton_pressed()
{
    RefreshAll();
}

void WPolar::on_exitButton_pressed()
{
    close();
}

void WPolar::on_defaultsButton_clicked()
{
    Standard_Polar_Constants(design());
    emit edited();
    Set_Values();
    ShowCurrentModel();
    RefreshAll();
}
