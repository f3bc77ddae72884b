#include "common/menus/listwidget.h"

void* ListWidget_GetCellData(const LISTWIDGET* widget, int32_t row, int32_t column) {
    if (!widget || !widget->cells || row < 0 || row >= widget->row_count || column < 0 ||
        column >= widget->column_count)
        return nullptr;
    return widget->cells[row * widget->column_count + column];
}

void* ListWidget_GetColumnData(const LISTWIDGET* widget, int32_t column) {
    if (!widget || !widget->columns || column < 0 || column >= widget->column_count) return nullptr;
    return widget->columns[column];
}
