#pragma once
// The program's own definitions of the databases it ships, compiled in from the SQL text under
// data/ that the shipped files are built from: a shipped file's own definitions are compared with
// these or replaced by them, never trusted.
namespace kv::common {

// data/program/000_schema.sql: the program database's tables with their indexes and the four
// rows of RecentFiles.
const char* ProgramSchemaSql();
// data/custom/000_schema.sql: the lists in use and their factory copy.
const char* CustomSchemaSql();
// data/template/000_schema.sql: table Project of a project with its index Lookup.
const char* TemplateSchemaSql();
// data/report/*.sql in file-name order: the report tables with their pre-made rows.
const char* ReportSchemaSql();

}  // namespace kv::common
