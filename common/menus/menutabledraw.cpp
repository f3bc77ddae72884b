// Measuring, fitting and drawing of menu tables, the cell kinds and the
// number formats of number cells.
#include <algorithm>
#include <cmath>

#include "common/menus/menuinput.h"
#include "common/menus/menustack.h"
#include "common/menus/menutable.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kztext.h"

namespace {

// ---------------------------------------------------------------- styles

MENU_TABLE_STYLE TableDrawMakeStyle(float title, float row_unit, float bar, float bar_height, bool right,
                                    float padding, float row_gap, float margin_left, float margin_top,
                                    float margin_right, float margin_bottom, float header_left, float header_right,
                                    uint32_t text, uint32_t selected, uint32_t header, bool laid_out) {
    MENU_TABLE_STYLE style;
    style.layout = laid_out ? MenuTable_ResetDrawStateAll : nullptr;
    style.selection_timer = laid_out ? MenuTable_AdvanceSelectionTimer : nullptr;
    style.title_height = style.header_height = title;
    style.row_unit = row_unit;
    style.vertical_bar_width = bar;
    style.horizontal_bar_height = bar_height;
    style.scroll_bar_on_right = right ? 1 : 0;
    style.cell_padding_left = style.cell_padding_right = padding;
    style.row_gap = row_gap;
    style.inner_margins[0] = margin_left;
    style.inner_margins[1] = margin_top;
    style.inner_margins[2] = margin_right;
    style.inner_margins[3] = margin_bottom;
    style.header_padding_left = header_left;
    style.header_padding_right = header_right;
    style.text_colour = text;
    style.selected_text_colour = selected;
    style.header_colour = header;
    style.even_row_colour = 0x05ffffffu;
    style.odd_row_colour = 0;
    return style;
}

const MENU_TABLE_STYLE g_table_styles[5] = {
    TableDrawMakeStyle(22, 19, 7, 7, true, 7, 0, 0, 0, 2, 0, 6, 1, 0xff4c342cu, 0xffffffffu, 0xff766a63u, true),
    TableDrawMakeStyle(0, 26, 15, 15, false, 2, 0, 0, 0, 0, 0, 0, 0, 0xffc0c0c0u, 0xffc0c0c0u, 0xffc0c0c0u, false),
    TableDrawMakeStyle(0, 18, 15, 0, true, 7, 2, 3, 3, 3, 3, 0, 0, 0xffc0c0c0u, 0xffffffffu, 0xffc0c0c0u, false),
    TableDrawMakeStyle(22, 19, 7, 7, false, 7, 0, 0, 0, 2, 0, 6, 1, 0xffc0c0c0u, 0xffffffffu, 0xffc0c0c0u, true),
    TableDrawMakeStyle(22, 19, 7, 7, true, 7, 0, 0, 0, 2, 0, 6, 1, 0xffc0c0c0u, 0xffffffffu, 0xff766a63u, true),
};

KZTEXT* g_table_text = nullptr;

// ---------------------------------------------------------------- number formats

constexpr uint32_t kFormatInteger = 0x103cdaf2u;
constexpr uint32_t kFormatPercent = 0xfa9e8d70u;
constexpr uint32_t kFormatFloat = 0x70471042u;
constexpr uint32_t kFormatOffsetAbove = 0x47ad2be1u;
constexpr uint32_t kFormatOffsetBelow = 0x4051d6eeu;
constexpr uint32_t kFormatFractionWhole = 0x0300e068u;
constexpr uint32_t kFormatFractionNegative = 0x19c62a02u;
constexpr uint32_t kFormatFractionDigits = 0x79e9fef8u;
constexpr uint32_t kFormatFloatAlternate = 0x3cf43aebu;
constexpr uint32_t kFormatHalfMark = 0x41e414b2u;
constexpr uint32_t kFormatNoValue = 0x13db3c54u;

KZFORMAT_ARGUMENT TableDrawAnchorArgument() {
    return KZFORMAT_ARGUMENT{GameText_GetParameterAnchor(), KZLocalize_DispatchParameter, 8, KZFORMAT_VALUE_OTHER};
}

void TableDrawPrintInts(KZTEXT* text, uint32_t text_id, const int32_t* values, int32_t count) {
    KZFORMAT_ARGUMENT entries[4] = {TableDrawAnchorArgument()};
    for (int32_t i = 0; i < count; ++i) entries[1 + i] = KZArg(values[i]);
    KZFORMAT_ARGUMENT_PACK pack{0, 1 + count, entries};
    text->Print(text_id, &pack);
}

void TableDrawPrintFloat(KZTEXT* text, uint32_t text_id, const float& value) {
    KZFORMAT_ARGUMENT entries[2] = {TableDrawAnchorArgument(), KZArg(value)};
    KZFORMAT_ARGUMENT_PACK pack{0, 2, entries};
    text->Print(text_id, &pack);
}

void TableDrawPrintInt(KZTEXT* text, uint32_t text_id, int32_t value) { TableDrawPrintInts(text, text_id, &value, 1); }

// A three-digit fraction (batting-average style): whole values print as a
// float, others as their three digits without the leading zero.
void TableDrawPrintFraction(KZTEXT* text, float value) {
    const int32_t n = static_cast<int32_t>((value + 0.0005f) * 1000.0f);
    if (n % 10000 / 1000 > 0) {
        TableDrawPrintFloat(text, kFormatFractionWhole, value);
        return;
    }
    const int32_t digits[3] = {n % 1000 / 100, n % 100 / 10, n % 10};
    const bool negative = digits[0] < 0 || digits[1] < 0 || digits[2] < 0;
    TableDrawPrintInts(text, negative ? kFormatFractionNegative : kFormatFractionDigits, digits, 3);
}

}  // namespace

void MenuTable_PrintNumber(KZTEXT* text, uint32_t format, float value) {
    if (!text) return;
    const int32_t whole = static_cast<int32_t>(value);
    switch (format) {
        case 0: TableDrawPrintInt(text, kFormatInteger, whole); return;
        case 1: TableDrawPrintInt(text, kFormatPercent, static_cast<int32_t>(value * 100.0f)); return;
        case 2: TableDrawPrintFloat(text, kFormatFloat, value * 100.0f); return;
        case 3:
            if (value > 0.0f) TableDrawPrintInt(text, kFormatOffsetAbove, 50 - whole);
            else TableDrawPrintInt(text, kFormatOffsetBelow, whole + 50);
            return;
        case 4:
        case 6: TableDrawPrintFloat(text, kFormatFloat, value); return;
        case 5: TableDrawPrintFraction(text, value); return;
        case 7: TableDrawPrintFloat(text, kFormatFloatAlternate, value); return;
        case 8:
            TableDrawPrintInt(text, value + 0.25f - static_cast<float>(whole) >= 0.5f ? kFormatHalfMark : kFormatInteger, whole);
            return;
        default: text->Print(kFormatNoValue, nullptr); return;
    }
}

void MenuTable_SetTextObject(KZTEXT* text) { g_table_text = text; }
KZTEXT* MenuTable_GetTextObject() { return g_table_text ? g_table_text : KZUIText_GetGlobal(); }

const MENU_TABLE_STYLE* MenuTable_GetStyle(int32_t index) { return index >= 0 && index < 5 ? &g_table_styles[index] : nullptr; }

// ---------------------------------------------------------------- cell kinds

namespace {

uint32_t TableDrawKind(const MENU_TABLE_CELL* cell) { return cell->column ? cell->column->packed & 0xF : 0; }
uint32_t TableDrawFormat(const MENU_TABLE_CELL* cell) { return cell->column ? cell->column->packed >> 4 & 0xF : 0; }
float TableDrawRowUnit(const MENU_TABLE* table) { return table->style ? table->style->row_unit : 19.0f; }

// Measures what the print does on the shared text (nothing is drawn).
template <class PRINT>
float TableDrawMeasure(PRINT print) {
    KZTEXT* text = MenuTable_GetTextObject();
    if (!text) return 0.0f;
    const uint8_t was = text->measure_only;
    text->measure_only = 1;
    text->measured_width = 0.0f;
    print(text);
    text->measure_only = was;
    return text->measured_width;
}

// Sets the table's current row and column to the cell's, so that the
// display callback sees the cell.
void TableDrawFocusCell(MENU_TABLE* table, const MENU_TABLE_CELL* cell) {
    if (!table->rows || !table->total_columns) return;
    const int64_t index = cell - table->cells;
    const int32_t build_row = static_cast<int32_t>(index / table->total_columns);
    for (int32_t r = 0; r < table->row_count; ++r)
        if (table->rows[r] == table->cells + static_cast<int64_t>(build_row) * table->total_columns) table->current_row = r;
    table->current_column = static_cast<int32_t>(index % table->total_columns);
}

float TableDrawNumberWidth(MENU_TABLE*, MENU_TABLE_CELL* cell) {
    const float value = TableDrawKind(cell) == MENU_TABLE_CELL_INTEGER ? static_cast<float>(cell->value.integer) : cell->value.number;
    return TableDrawMeasure([&](KZTEXT* text) { MenuTable_PrintNumber(text, TableDrawFormat(cell), value); });
}
float TableDrawUnitHeight(MENU_TABLE* table, MENU_TABLE_CELL*) { return TableDrawRowUnit(table); }
float TableDrawTallHeight(MENU_TABLE* table, MENU_TABLE_CELL* cell) {
    return TableDrawRowUnit(table) * static_cast<float>(TableDrawKind(cell) - MENU_TABLE_CELL_TALL_TEXT_2 + 2);
}
float TableDrawZeroWidth(MENU_TABLE*, MENU_TABLE_CELL*) { return 0.0f; }
constexpr float kTableCheckIconWidth = 16.0f;
float TableDrawCheckWidth(MENU_TABLE*, MENU_TABLE_CELL*) { return kTableCheckIconWidth; }
float TableDrawBarWidth(MENU_TABLE* table, MENU_TABLE_CELL* cell) {
    const float fixed = static_cast<float>(cell->column->packed >> 12);
    const float padding = table->style ? table->style->cell_padding_left + table->style->cell_padding_right : 0.0f;
    const float width = fixed - padding;
    return fixed == 0.0f || width < 0.0f ? 128.0f : width;
}
float TableDrawTextWidth(MENU_TABLE* table, MENU_TABLE_CELL* cell) {
    TableDrawFocusCell(table, cell);
    return TableDrawMeasure([&](KZTEXT* text) { MenuTable_PrintCallback(table, cell->column->display, text); });
}
float TableDrawWrappedHeight(MENU_TABLE* table, MENU_TABLE_CELL* cell) {
    // Without a font the wrapped height is one row.
    return std::max(TableDrawRowUnit(table), cell->height);
}

void TableDrawNumber(MENU_TABLE*, MENU_TABLE_CELL* cell, float, float, float, float) {
    const float value = TableDrawKind(cell) == MENU_TABLE_CELL_INTEGER ? static_cast<float>(cell->value.integer) : cell->value.number;
    MenuTable_PrintNumber(MenuTable_GetTextObject(), TableDrawFormat(cell), value);
}
void TableDrawText(MENU_TABLE* table, MENU_TABLE_CELL* cell, float, float, float, float) {
    TableDrawFocusCell(table, cell);
    MenuTable_PrintCallback(table, cell->column->display, MenuTable_GetTextObject());
}
void TableDrawNothing(MENU_TABLE*, MENU_TABLE_CELL*, float, float, float, float) {}

float TableDrawCompareFloats(MENU_TABLE*, const MENU_TABLE_CELL* a, const MENU_TABLE_CELL* b) {
    return a->value.number - b->value.number;
}
float TableDrawCompareInts(MENU_TABLE*, const MENU_TABLE_CELL* a, const MENU_TABLE_CELL* b) {
    return static_cast<float>(a->value.integer) - static_cast<float>(b->value.integer);
}
// Text columns keep their build order.
float TableDrawCompareBuildOrder(MENU_TABLE*, const MENU_TABLE_CELL*, const MENU_TABLE_CELL*) { return 0.0f; }

}  // namespace

void MenuTable_SetUpCell(MENU_TABLE* table, MENU_TABLE_CELL* cell, const MENU_TABLE_COLUMN* column) {
    cell->column = column;
    cell->font = table->cell_font;
    cell->text_colour = table->style ? table->style->text_colour : 0xffffffffu;
    cell->selected_text_colour = table->style ? table->style->selected_text_colour : 0xffffffffu;
    switch (column->packed & 0xF) {
        case MENU_TABLE_CELL_NUMBER:
        case MENU_TABLE_CELL_INTEGER:
            cell->width_function = TableDrawNumberWidth;
            cell->height_function = TableDrawUnitHeight;
            cell->draw_function = TableDrawNumber;
            break;
        case MENU_TABLE_CELL_CHECK:
            cell->width_function = TableDrawCheckWidth;
            cell->height_function = TableDrawUnitHeight;
            cell->draw_function = TableDrawNothing;
            cell->compare_function = TableDrawCompareInts;
            break;
        case MENU_TABLE_CELL_BAR:
            cell->width_function = TableDrawBarWidth;
            cell->height_function = TableDrawUnitHeight;
            cell->draw_function = TableDrawNothing;
            cell->compare_function = TableDrawCompareFloats;
            break;
        case MENU_TABLE_CELL_TEXT:
            cell->width_function = TableDrawTextWidth;
            cell->height_function = TableDrawUnitHeight;
            cell->draw_function = TableDrawText;
            cell->compare_function = TableDrawCompareBuildOrder;
            break;
        case MENU_TABLE_CELL_TALL_TEXT_2:
        case MENU_TABLE_CELL_TALL_TEXT_3:
        case MENU_TABLE_CELL_TALL_TEXT_4:
            cell->width_function = TableDrawZeroWidth;
            cell->height_function = TableDrawTallHeight;
            cell->draw_function = TableDrawText;
            cell->compare_function = TableDrawCompareBuildOrder;
            break;
        case MENU_TABLE_CELL_WRAPPED_TEXT:
            cell->width_function = TableDrawZeroWidth;
            cell->height_function = TableDrawWrappedHeight;
            cell->draw_function = TableDrawText;
            cell->compare_function = TableDrawCompareBuildOrder;
            break;
        default:
            cell->width_function = column->width;
            cell->height_function = column->height;
            cell->draw_function = column->draw;
            cell->compare_function = column->compare;
            break;
    }
    const uint32_t kind = column->packed & 0xF;
    if (kind == MENU_TABLE_CELL_NUMBER) cell->compare_function = TableDrawCompareFloats;
    if (kind == MENU_TABLE_CELL_INTEGER) cell->compare_function = TableDrawCompareInts;
    // Number, integer and bar cells take their value once, at build time.
    if (kind == MENU_TABLE_CELL_NUMBER || kind == MENU_TABLE_CELL_BAR)
        cell->value.number = MenuTable_EvaluateFloat(table, column->display);
    else if (kind == MENU_TABLE_CELL_INTEGER)
        cell->value.integer = static_cast<int32_t>(MenuTable_EvaluateAddress(table, column->display));
    if (column->compare) cell->compare_function = column->compare;
}

// ---------------------------------------------------------------- measuring and fitting

float MenuTable_GetHeaderWidth(MENU_TABLE* table, int32_t visible_column) {
    const int32_t index = MenuTable_GetColumnIndex(table, visible_column);
    if (index < 0 || !table->column_set || !*table->column_set) return 0.0f;
    const MENU_TABLE_COLUMN* column = (*table->column_set)->columns[index];
    if (!column->header_text) return 0.0f;
    table->current_column = visible_column;
    return std::ceil(TableDrawMeasure([&](KZTEXT* text) { MenuTable_PrintCallback(table, column->header_text, text); }));
}

void MenuTable_MeasureCells(MENU_TABLE* table) {
    const bool headers = table->flags & MENU_TABLE_COLUMN_HEADERS;
    for (int32_t v = 0; v < table->visible_columns; ++v) {
        const int32_t index = MenuTable_GetColumnIndex(table, v);
        if (index < 0) continue;
        const MENU_TABLE_COLUMN* column = (*table->column_set)->columns[index];
        const float fixed = column->packed > 4095 ? static_cast<float>(column->packed >> 12) : 0.0f;
        float widest = headers ? MenuTable_GetHeaderWidth(table, v) : 0.0f;
        for (int32_t r = 0; r < table->row_count; ++r) {
            MENU_TABLE_CELL* cell = &table->rows[r][index];
            if ((table->flags & MENU_TABLE_UNIFORM_WIDTHS) && fixed > 0.0f) {
                cell->width = fixed;
                continue;
            }
            cell->width = fixed > 0.0f ? fixed : cell->width_function ? cell->width_function(table, cell) : 0.0f;
            widest = std::max(widest, cell->width);
        }
        if ((table->flags & MENU_TABLE_UNIFORM_WIDTHS) && fixed > 0.0f) continue;
        for (int32_t r = 0; r < table->row_count; ++r) table->rows[r][index].width = widest;
    }
    for (int32_t r = 0; r < table->row_count; ++r) {
        float tallest = 0.0f;
        for (int32_t v = 0; v < table->visible_columns; ++v) {
            const int32_t index = MenuTable_GetColumnIndex(table, v);
            if (index < 0) continue;
            MENU_TABLE_CELL* cell = &table->rows[r][index];
            cell->height = cell->height_function ? cell->height_function(table, cell) : 0.0f;
            tallest = std::max(tallest, cell->height);
        }
        MenuTable_SetRowHeight(table, r, tallest);
    }
}

float MenuTable_GetRowHeight(MENU_TABLE* table, int32_t row) {
    const float unit = TableDrawRowUnit(table);
    if (table->row_count <= 0) return unit;
    row = std::clamp(row, 0, table->row_count - 1);
    float tallest = 0.0f;
    for (int32_t v = 0; v < table->visible_columns; ++v)
        if (const MENU_TABLE_CELL* cell = MenuTable_GetCell(table, row, v)) tallest = std::max(tallest, cell->height);
    return unit > 0.0f ? std::ceil(tallest / unit) * unit : tallest;
}

void MenuTable_SetRowHeight(MENU_TABLE* table, int32_t row, float height) {
    if (row < 0 || row >= table->row_count) return;
    for (int32_t j = 0; j < table->total_columns; ++j) table->rows[row][j].height = height;
}

float MenuTable_GetColumnWidth(MENU_TABLE* table, int32_t visible_column) {
    const int32_t index = MenuTable_GetColumnIndex(table, visible_column);
    if (index < 0) return 0.0f;
    const MENU_TABLE_COLUMN* column =
        table->row_count > 0 ? table->rows[0][index].column : (*table->column_set)->columns[index];
    if (column->packed > 4095) return static_cast<float>(column->packed >> 12);
    const MENU_TABLE_STYLE* style = table->style;
    float widest = 0.0f;
    for (int32_t r = 0; r < table->row_count; ++r) widest = std::max(widest, table->rows[r][index].width);
    float width = widest + style->cell_padding_left + style->cell_padding_right;
    if (table->flags & MENU_TABLE_COLUMN_HEADERS)
        width = std::max(width, MenuTable_GetHeaderWidth(table, visible_column) + style->header_padding_left +
                                    style->header_padding_right);
    return width;
}

void MenuTable_FitRows(MENU_TABLE* table) {
    const float gap = table->style->row_gap;
    float y = table->body_top;
    int32_t fitting = 0;
    for (int32_t r = table->first_visible_row; r < table->row_count; ++r) {
        y += MenuTable_GetRowHeight(table, r) + gap;
        if (y >= table->body_bottom) break;
        ++fitting;
    }
    table->fitting_rows = fitting;
}

void MenuTable_FitColumns(MENU_TABLE* table) {
    const float gap = table->style->column_gap;
    float x = table->body_left;
    int32_t fitting = 0;
    table->scroll_start_x = x;
    for (int32_t v = 0; v < table->visible_columns; ++v) {
        if (v == table->frozen_count) {
            v = std::max(v, table->first_scrolled_column);
            table->scroll_start_x = x;
            if (v >= table->visible_columns) break;
        }
        const float width = MenuTable_GetColumnWidth(table, v);
        if (x + width > table->body_right) break;
        x += width + gap;
        ++fitting;
    }
    table->fitting_columns = fitting;
}

namespace {

bool TableDrawRowsOverflow(const MENU_TABLE* table) {
    return table->first_visible_row > 0 || table->fitting_rows < table->row_count;
}
bool TableDrawColumnsOverflow(const MENU_TABLE* table) { return table->fitting_columns < table->visible_columns; }

}  // namespace

void MenuTable_Layout(MENU_TABLE* table) {
    const MENU_TABLE_STYLE* style = table->style;
    if (!style) return;
    table->fitting_rows = table->fitting_columns = 0;
    table->vertical_overflow = table->horizontal_overflow = 0;
    table->header_top = table->top + style->outer_margins[1] + style->inner_margins[1];
    const float title_bottom = table->header_top + ((table->flags & MENU_TABLE_TITLE_BAND) ? style->title_height : 0.0f);
    table->header_bottom = title_bottom;
    table->body_top = title_bottom + ((table->flags & MENU_TABLE_COLUMN_HEADERS) ? style->header_height : 4.0f);
    table->body_left = std::max(table->left + style->outer_margins[0] + style->inner_margins[0], table->left + style->limits[0]);
    table->body_right = std::min(table->right - style->outer_margins[2] - style->inner_margins[2], table->right - style->limits[2]);
    table->body_top = std::max(table->body_top, table->top + style->limits[1]);
    table->body_bottom = std::min(table->height - style->outer_margins[3] - style->inner_margins[3], table->height - style->limits[3]);

    const uint32_t flags = table->description ? table->description->flags : MENU_TABLE_DESC_VERTICAL_BAR;
    const bool vertical = !table->description || (flags & MENU_TABLE_DESC_VERTICAL_BAR);
    const bool horizontal = flags & MENU_TABLE_DESC_HORIZONTAL_BAR;
    auto take_bar_width = [&] {
        if (style->scroll_bar_on_right) table->body_right -= style->vertical_bar_width;
        else table->body_left += style->vertical_bar_width;
    };
    if (vertical && style->reserve_scroll_bar) take_bar_width();
    for (int32_t pass = 0; pass < 2; ++pass) {
        if (vertical) {
            MenuTable_FitRows(table);
            if (TableDrawRowsOverflow(table) && !table->vertical_overflow) {
                table->vertical_overflow = 1;
                if (!style->reserve_scroll_bar) take_bar_width();
            }
            MenuTable_FitColumns(table);
        }
        if (horizontal) {
            MenuTable_FitColumns(table);
            if (TableDrawColumnsOverflow(table) && table->fitting_rows > 0 && !table->horizontal_overflow) {
                table->horizontal_overflow = 1;
                table->body_bottom -= style->horizontal_bar_height;
            }
            MenuTable_FitRows(table);
        }
        if (!vertical && !horizontal) {
            MenuTable_FitRows(table);
            MenuTable_FitColumns(table);
        }
    }
    MenuTable_ClampScroll(table);
    MenuTable_FitColumns(table);
    MenuTable_FitRows(table);
    MenuTable_ClampScroll(table);
    if (table->pointer_state & MENU_TABLE_POINTER_FIT_WHOLE_ROWS) {
        float y = table->body_top;
        for (int32_t r = table->first_visible_row; r < table->row_count; ++r) {
            const float next = y + MenuTable_GetRowHeight(table, r) + style->row_gap;
            if (next >= table->body_bottom) break;
            y = next;
        }
        if (y > table->body_top) table->body_bottom = y - style->row_gap + 1.0f;
    }
}

// ---------------------------------------------------------------- drawing

void MenuTable_ResetDrawState(MENU_TABLE* table) {
    table->previous_row_offset = table->current_row_offset = -1;
    table->previous_selected_column = -1;
    table->row_offset_time = table->column_time = 0.0f;
    table->decaying_value = 1.0f;
    table->rising_value = 0.0f;
    table->use_layout_view = 0;
    table->drawable = table->style_index != 1 ? 1 : 0;
}

void MenuTable_ResetDrawStateAll(MENU_TABLE* table) {
    MenuTable_ResetDrawState(table);
    MenuTable_RestartSelectionTimer();
}

float MenuTable_GetHighlightSceneTime(int32_t state) { return state == 0 ? 0.4f : state == 1 ? 2.1f : 0.0f; }

namespace {

constexpr float kTableSelectionResetTime = 3.0f;

void TableDrawAdvanceAnimation(MENU_TABLE* table, float dt) {
    table->rising_value = std::min(100.0f, table->rising_value + dt * 0.05f);
    table->decaying_value *= std::pow(0.6f, dt);
    if (table->decaying_value < 0.001f) table->decaying_value = 0.0f;
    const int32_t offset = table->selected_row - table->first_visible_row;
    if (offset != table->current_row_offset) {
        table->previous_row_offset = table->current_row_offset;
        table->current_row_offset = offset;
        table->row_offset_time = 0.0f;
    }
    table->row_offset_time += dt;
    if (table->row_offset_time >= kTableSelectionResetTime) table->previous_row_offset = -1;
    if (table->selected_column != table->current_selected_column) {
        table->previous_selected_column = table->current_selected_column;
        table->current_selected_column = table->selected_column;
        table->column_time = 0.0f;
    }
    table->column_time += dt;
    if (table->column_time >= kTableSelectionResetTime) table->previous_selected_column = -1;
}

// The pointer of the first controller of the table's mask that shows one,
// in menu units (the 640 x 480 menu space).
bool TableDrawPointer(const MENU_TABLE* table, float* x, float* y) {
    if (!table->stack || !(table->pointer_state & MENU_TABLE_POINTER_ACTIVE)) return false;
    for (int32_t c = 0; c < MENU_POINTER_RECORDS; ++c) {
        const MENU_POINTER_RECORD& pointer = table->stack->pointers[c];
        if (!pointer.active || !(table->controller_mask & (1u << c))) continue;
        *x = pointer.x * 640.0f;
        *y = pointer.y * 480.0f;
        return true;
    }
    return false;
}

constexpr uint32_t kTablePointerButton = 0x10000000u;

// Whether the pointer's button went down this frame on a controller of the
// table's mask that shows a pointer.
bool TableDrawPointerClicked(const MENU_TABLE* table) {
    if (!table->stack) return false;
    for (int32_t c = 0; c < MENU_POINTER_RECORDS; ++c)
        if (table->stack->pointers[c].active && (table->controller_mask & (1u << c)) &&
            (MenuInput_GetPressed(c) & kTablePointerButton))
            return true;
    return false;
}

// A click beside the vertical bar pages: above the thumb (fraction 0) or
// below it (1).
void TableDrawHitVerticalBar(MENU_TABLE* table, float x, float y) {
    const MENU_TABLE_STYLE* style = table->style;
    if (!table->vertical_overflow) return;
    const float bar_x = (style->scroll_bar_on_right ? table->body_right - style->vertical_bar_width - style->outer_margins[2]
                                                   : table->body_left - style->vertical_bar_width - style->outer_margins[0]) +
                        3.0f;
    const float top = table->body_top + table->top_offset;
    const float body_height = table->body_bottom - table->body_top;
    if (x < bar_x - 10.0f || x > bar_x + 15.0f || y < top || y > top + body_height) return;
    const int32_t scrollable = std::max(1, table->row_count - table->fitting_rows);
    const float thumb = static_cast<float>(table->first_visible_row) / static_cast<float>(scrollable) * (body_height - 17.0f);
    table->pointer_action = 1;
    table->pointer_fraction = y - top < thumb ? 0.0f : 1.0f;
}

// A click in the header band selects the column under it.
void TableDrawHitHeader(MENU_TABLE* table, float x, float y) {
    if (!(table->flags & MENU_TABLE_COLUMN_HEADERS) || !(table->flags & MENU_TABLE_FOCUSED)) return;
    if (table->stack && table->stack->IsCoveredByOverlay()) return;
    const float top = table->header_bottom + table->top_offset;
    if (y < top || y >= table->body_top + table->top_offset) return;
    float column_x = table->body_left;
    for (int32_t n = 0; n < table->fitting_columns; ++n) {
        const int32_t v = n < table->frozen_count ? n : table->first_scrolled_column + (n - table->frozen_count);
        const float width = MenuTable_GetColumnWidth(table, v);
        if (x >= column_x && x < column_x + width) {
            table->selected_column = std::clamp(v, 0, std::max(0, table->visible_columns - 1));
            MenuTable_ClampScroll(table);
            table->header_clicked = 1;
            return;
        }
        column_x += width + table->style->column_gap;
    }
}

}  // namespace

void MenuTable_Draw(MENU_TABLE* table) {
    if (!(table->flags & MENU_TABLE_SHOWN) || !table->style) return;
    table->pointer_state &= ~MENU_TABLE_POINTER_HOVER;
    MenuTable_CountColumns(table);
    MenuTable_Layout(table);
    TableDrawAdvanceAnimation(table, table->stack ? table->stack->frame_time : 0.0f);
    float pointer_x = 0.0f, pointer_y = 0.0f;
    const bool pointer = TableDrawPointer(table, &pointer_x, &pointer_y);
    const MENU_TABLE_STYLE* style = table->style;
    if (pointer && TableDrawPointerClicked(table)) {
        TableDrawHitVerticalBar(table, pointer_x, pointer_y);
        TableDrawHitHeader(table, pointer_x, pointer_y);
    }
    float row_top = table->body_top + table->top_offset;
    for (int32_t i = 0; i < table->fitting_rows; ++i) {
        const int32_t row = table->first_visible_row + i;
        const float row_height = MenuTable_GetRowHeight(table, row);
        float x = table->body_left;
        for (int32_t n = 0; n < table->fitting_columns; ++n) {
            const int32_t v = n < table->frozen_count ? n : table->first_scrolled_column + (n - table->frozen_count);
            float width = MenuTable_GetColumnWidth(table, v);
            const bool last = n == table->fitting_columns - 1;
            if (last) width = table->body_right - x;  // the last column reaches the body's right
            MENU_TABLE_CELL* cell = MenuTable_GetCell(table, row, v);
            if (pointer && pointer_x >= x && pointer_x < x + width && pointer_y >= row_top && pointer_y < row_top + row_height) {
                table->hover_row = std::clamp(row, 0, std::max(0, table->row_count - 1));
                table->hover_column = std::clamp(v, 0, std::max(0, table->visible_columns - 1));
                table->pointer_state |= MENU_TABLE_POINTER_HOVER;
            }
            if (cell && cell->draw_function) {
                float inner = width - style->cell_padding_left - style->cell_padding_right;
                if (inner > 100.0f) inner -= inner * 0.11f + 1.0f;
                cell->draw_function(table, cell, 0.0f, 0.0f, row_height, inner);
            }
            x += width + style->column_gap;
        }
        row_top += row_height + style->row_gap;
    }
}

// ---------------------------------------------------------------- screen to plane

namespace {

float TableDrawCross(const float a[2], const float b[2], const float p[2]) {
    return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]);
}

// Whether the projected quadrilateral (corners in order) holds the point:
// every edge's cross product has the same sign.
bool TableDrawQuadHolds(const float corners[4][2], const float point[2]) {
    bool negative = false, positive = false;
    for (int32_t i = 0; i < 4; ++i) {
        const float cross = TableDrawCross(corners[i], corners[(i + 1) % 4], point);
        negative |= cross < 0.0f;
        positive |= cross > 0.0f;
    }
    return !(negative && positive);
}

}  // namespace

void MenuTable_ScreenToPlane(MENU_TABLE_PROJECT project, const void* view, float x, float y, float depth,
                             float result[4]) {
    float left = -3000.0f, bottom = -3000.0f, size = 6000.0f;
    const float point[2] = {x, y};
    while (project && size > 0.5f) {
        const float half = size * 0.5f;
        bool found = false;
        for (int32_t quarter = 0; quarter < 4 && !found; ++quarter) {
            const float qx = left + (quarter & 1) * half, qy = bottom + (quarter >> 1) * half;
            const float world[4][3] = {{qx, qy, depth}, {qx + half, qy, depth}, {qx + half, qy + half, depth}, {qx, qy + half, depth}};
            float corners[4][2];
            for (int32_t c = 0; c < 4; ++c) project(view, world[c], corners[c]);
            if (!TableDrawQuadHolds(corners, point)) continue;
            left = qx;
            bottom = qy;
            found = true;
        }
        if (!found) break;
        size = half;
    }
    result[0] = left + size * 0.5f;
    result[1] = bottom + size * 0.5f;
    result[2] = depth;
    result[3] = 1.0f;
}
