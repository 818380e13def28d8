// What the page uses of the two WebAssembly modules that emscripten builds (program.js
// and base-tool.js, ES modules whose default export creates the module), and of the
// in-browser file system they share with the page.

export interface FileSystem {
  mkdir(path: string): void;
  writeFile(path: string, data: Uint8Array): void;
  unlink(path: string): void;
  chmod(path: string, mode: number): void;
  analyzePath(path: string): { exists: boolean };
}

// The page's side of the browser machine (src/machines/web/PageImports.h).
export interface PageCalls {
  show(memory: Uint8Array, column: number, row: number, firstLine: number, lastLine: number): void;
  takeConsoleByte(): number;
  whenConsoleByte(wakeUp: () => void): void;
  whenSiteFilesReady(wakeUp: () => void): void;
  programEnded(wakeUp: () => void): void;
  printerReady(): boolean;
  print(text: string): void;
}

// Where the program shows its English text: 1-based columns and rows, bounds included.
export interface TextWindow { left: number; top: number; right: number; bottom: number }

interface EmscriptenModule {
  HEAPU8: Uint8Array<ArrayBuffer>;
  stringToUTF8(text: string, address: number, size: number): void;
}

// The program's exports (src/machines/web/PageExports.cpp).
export interface Program extends EmscriptenModule {
  FS: FileSystem;
  addRunDependency(id: string): void;
  removeRunDependency(id: string): void;
  _varilexe_glyph(code: number): number;
  _varilexe_key_text(): number;
  _varilexe_key_text_size(): number;
  _varilexe_console_bytes(shift: number, alt: number, ctrl: number, altGraph: number): number;
  _varilexe_console_bytes_read(): number;
  UTF8ToString(address: number, length?: number): string;
  _varilexe_text(): number;
  _varilexe_text_place(): number;
  _varilexe_text_number(): number;
  _varilexe_text_window(): number;
  _varilexe_text_held(): number;
  // The whole text held, kept against a closed tab (src/machines/web/HeldTextExports.cpp).
  _varilexe_held_text(): number;
  _varilexe_held_base(): number;
  // The drives' names (src/machines/web/UserDriveExports.cpp).
  lengthBytesUTF8(text: string): number;
  _varilexe_names_input(size: number): number;
  _varilexe_dos_name(): number;
  _varilexe_user_drive_name(): number;
  _varilexe_drive_bases(drive: number): number;
  _varilexe_file_input(size: number): number;
  _varilexe_file_input_size(): number;
  _varilexe_is_word_base(): number;
}

export interface ProgramConfig extends Partial<Program> {
  page: PageCalls;
  preRun: Array<() => void>;
  onRuntimeInitialized(): void;
  onAbort(): void;
  print(text: string): void;
  printErr(text: string): void;
}

export type ProgramFactory = (config: ProgramConfig) => Promise<Program>;

// The teachers' word-base tool (src/machines/web/BaseToolExports.cpp).
export interface BaseTool extends EmscriptenModule {
  UTF8ToString(address: number, length?: number): string;
  lengthBytesUTF8(text: string): number;
  _varilexe_base_input(size: number): number;
  _varilexe_base_compile(sourceSize: number, nameSize: number, shownNameSize: number): number;
  _varilexe_base_records(): number;
  _varilexe_base_records_size(): number;
  _varilexe_base_samples(count: number, seed: number): number;
  _varilexe_base_dos_name(nameBytes: number): number;
  _varilexe_base_device_name(nameBytes: number): number;
}

export type BaseToolFactory = (config: { print(text: string): void; printErr(text: string): void }) => Promise<BaseTool>;
