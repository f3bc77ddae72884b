// The list widget's fields that texts printed from its row and cell
// callbacks read.
#pragma once

#include <cstdint>

struct LISTWIDGET {
    void** row_items;
    int32_t row_count;
    int32_t selected_row;
    int32_t selected_column;
    int32_t numbering_mode;  // 1: rows count from the top
    void* sheet_data;
    void* page_data;
    void* subpage_data;
    // cells[row * column_count + column] over the visible columns, and the columns' own data
    void** cells;
    int32_t column_count;
    void** columns;
};

// The data of a cell among the visible columns; null outside the rows or columns.
void* ListWidget_GetCellData(const LISTWIDGET* widget, int32_t row, int32_t column);
void* ListWidget_GetColumnData(const LISTWIDGET* widget, int32_t column);
