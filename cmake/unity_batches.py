#!/usr/bin/env python3
"""Writes the unity batches of one target: files that include up to N sources each, by their path below the
root folder (so the batch text is the same in every checkout).

Two sources whose file-local names (anonymous namespaces, file-scope statics and constants) meet would not
compile in one batch, and a source using a name that another one keeps to itself could find the wrong one. Where it is safe, a batch renames each source's file-local names for the length of that source
(`#define name name_uB_M` before its include, `#undef` after), so they can meet nobody: a name is renamed only
if no header of the checkout names it, no member access or qualified name in the source spells it, it is not a
test's fixture or suite name (the test's name would change) and it is not one of the library's common names.
Other file-local names keep the sources that have them in different batches. Sources that define macros are
compiled on their own: a macro would leak into the sources after it.

Usage: unity_batches.py ROOT OUT_DIR TARGET BATCH_SIZE LIST_FILE [HEADER_NAMES]
       unity_batches.py --header-names ROOT HEADER_NAMES   (writes the names every header of the checkout uses)
Prints one line per file the target compiles: the batch files, then the sources compiled on their own.
"""
import os
import re
import sys

COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
STRING = re.compile(r'"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'')
TYPE_NAME = re.compile(r'\b(?:struct|class|enum(?:\s+class)?|union)\s+(\w+)')
ALIAS = re.compile(r'\busing\s+(\w+)\s*=')
IDENT = re.compile(r'[A-Za-z_]\w*')
KEYWORDS = {'const', 'constexpr', 'static', 'inline', 'operator', 'template', 'typename', 'int', 'bool',
            'void', 'char', 'float', 'double', 'auto', 'unsigned', 'long', 'short', 'std', 'extern', 'enum',
            'struct', 'class', 'union'}


def strip(text):
    """The text without comments, string contents and raw strings."""
    text = re.sub(r'R"(\w*)\((?:.|\n)*?\)\1"', '""', text)
    text = COMMENT.sub(' ', text)
    return STRING.sub('""', text)


def top_level(body):
    """`body` with the contents of every brace pair removed: only its own declarations remain."""
    out = []
    depth = 0
    for ch in body:
        if ch == '{':
            if depth == 0:
                out.append('{')
            depth += 1
        elif ch == '}':
            depth -= 1
            if depth == 0:
                out.append('};')
        elif depth == 0:
            out.append(ch)
    return ''.join(out)


def declared_names(decls):
    """The names that the top-level declarations of `decls` introduce."""
    names = set()
    for chunk in re.split(r'[;}]', decls):
        chunk = chunk.strip()
        if not chunk or chunk.startswith('#'):
            continue
        kinds = TYPE_NAME.findall(chunk)
        if kinds and '(' not in chunk.split('{')[0]:
            names.update(kinds[:1])
            continue
        alias = ALIAS.search(chunk)
        if alias:
            names.add(alias.group(1))
            continue
        head = re.split(r'[(=\[{]', chunk, 1)[0]
        idents = [i for i in IDENT.findall(head) if i not in KEYWORDS]
        # A macro's use (a test, `TEST_F(Suite, name) {...}`) declares no name of its own spelling.
        if len(idents) == 1 and ALL_CAPS.fullmatch(idents[0]) and chunk[len(head):].startswith('('):
            continue
        if idents:
            names.add(idents[-1])
        # The further declarators of `int a = 0, b = 1, *c;`.
        for part in top_level_commas(chunk)[1:]:
            first = re.match(r'[\s*&]*([A-Za-z_]\w*)', part)
            if first and first.group(1) not in KEYWORDS:
                names.add(first.group(1))
    return names


def top_level_commas(chunk):
    """`chunk` cut at the commas outside brackets and template arguments."""
    parts = ['']
    depth = 0
    for ch in chunk:
        if ch in '([{<':
            depth += 1
        elif ch in ')]}>':
            depth = max(0, depth - 1)
        elif ch == ',' and depth == 0:
            parts.append('')
            continue
        parts[-1] += ch
    return parts




def file_local_names(text):
    """Names declared in anonymous namespaces, and those declared as file-scope statics or constants."""
    names = set()
    for m in re.finditer(r'\bnamespace\s*\{', text):
        start = m.end()
        depth = 1
        i = start
        while i < len(text) and depth:
            if text[i] == '{':
                depth += 1
            elif text[i] == '}':
                depth -= 1
            i += 1
        body = text[start:i - 1]
        names |= declared_names(top_level(body))
        # The enumerators of plain enums are names of the namespace too.
        for enum in re.finditer(r'\benum\s+(?!class\b|struct\b)(?:\w+\s*)?(?::[^{;]*)?\{([^}]*)\}', body):
            names.update(IDENT.findall(re.sub(r'=[^,]*', '', enum.group(1))))
    # File-scope statics, and constants (internal by default).
    statics = set()
    for line in top_level(text).split(';'):
        line = line.strip()
        if line.startswith(('static ', 'const ', 'constexpr ')):
            statics |= declared_names(line)
    return names, statics


# Names of the standard library and the test framework that a source may well declare for itself and that a
# header included for the first time inside the source could also use: never renamed.
COMMON = {'count', 'find', 'size', 'begin', 'end', 'swap', 'hash', 'data', 'value', 'get', 'set', 'min', 'max',
          'abs', 'clamp', 'distance', 'next', 'prev', 'move', 'forward', 'copy', 'fill', 'sort', 'index',
          'length', 'empty', 'clear', 'reset', 'update', 'name', 'type', 'first', 'second', 'apply', 'main',
          'read', 'write', 'open', 'close', 'error', 'time', 'clock', 'round', 'sqrt', 'pow', 'exp', 'log',
          'sin', 'cos', 'tan', 'floor', 'ceil', 'remove', 'rename', 'exit', 'free', 'signal', 'wait', 'kill',
          'sleep', 'select', 'send', 'recv', 'bind', 'connect', 'accept', 'listen', 'socket', 'stat', 'link',
          'Test', 'Types', 'Values', 'Range', 'Bool', 'Combine', 'ValuesIn', 'Message', 'Environment'}
TEST_MACRO = re.compile(r'\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|TYPED_TEST_SUITE|TYPED_TEST_SUITE_P|'
                        r'REGISTER_TYPED_TEST_SUITE_P|INSTANTIATE_TEST_SUITE_P|INSTANTIATE_TYPED_TEST_SUITE_P|'
                        r'FRIEND_TEST|MOCK_METHOD|BENCHMARK)\s*\(([^)]*)\)')
ALL_CAPS = re.compile(r'[A-Z0-9_]+')


def renamable(name, text, header_names):
    """Whether a file-local `name` of the source `text` can be renamed for the length of that source."""
    if name in header_names or name in COMMON or name.startswith('_'):
        return False
    if re.search(r'(?:\.|->|::)\s*%s\b' % re.escape(name), text):
        return False
    return True


def test_names(text):
    """The names a test macro turns into a test's or suite's name."""
    names = set()
    for m in TEST_MACRO.finditer(text):
        names.update(IDENT.findall(m.group(1)))
    return names


def write_header_names(root, out):
    """Every name the checkout's headers use, one a line (what a batch must never rename)."""
    names = set()
    for top in ('src', 'tests', 'bench', 'tools'):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for f in files:
                if f.endswith(('.h', '.hpp', '.inl', '.in')):
                    with open(os.path.join(folder, f), encoding='utf-8', errors='replace') as h:
                        names.update(IDENT.findall(strip(h.read())))
    text = ''.join(n + '\n' for n in sorted(names))
    old = None
    if os.path.exists(out):
        with open(out) as f:
            old = f.read()
    if old != text:
        with open(out, 'w') as f:
            f.write(text)


def main():
    if sys.argv[1] == '--header-names':
        write_header_names(sys.argv[2], sys.argv[3])
        return
    root, out_dir, target, size, list_file = sys.argv[1:6]
    header_names = None
    if len(sys.argv) > 6:
        with open(sys.argv[6]) as f:
            header_names = set(f.read().split())
    size = max(1, int(size))
    with open(list_file) as f:
        sources = sorted(line.strip() for line in f if line.strip())
    # A batch: its sources with the names each renames, the names its sources show under their own spelling,
    # the names they spell.
    batches = []
    alone = []
    for src in sources:
        try:
            with open(src, encoding='utf-8', errors='replace') as f:
                text = f.read()
        except OSError:
            alone.append(src)
            continue
        if re.search(r'^\s*#\s*define\b', text, re.M):
            alone.append(src)
            continue
        text = strip(text)
        anon, statics = file_local_names(text)
        locals_ = anon | statics
        renamed = set()
        if header_names is not None:
            keep = test_names(text)
            renamed = {n for n in locals_ if n not in keep and renamable(n, text, header_names)}
        names = locals_ - renamed
        # Every name the source spells (not only its calls): a batch-mate's file-local name of that spelling
        # would be found in its place, or meet it.
        calls = set(IDENT.findall(text)) - renamed
        for batch in batches:
            if len(batch[0]) < size and not (batch[1] & names) and not (batch[1] & calls) \
                    and not (batch[2] & names):
                batch[0].append((src, renamed))
                batch[1] |= names
                batch[2] |= calls
                break
        else:
            batches.append([[(src, renamed)], set(names), set(calls)])
    os.makedirs(out_dir, exist_ok=True)
    written = []
    for index, (members, _, _) in enumerate(batches):
        path = os.path.join(out_dir, '%s_%d.cpp' % (target, index))
        content = ''
        for number, (member, renamed) in enumerate(members):
            # Alone in its batch a source needs no renaming.
            renamed = sorted(renamed) if len(members) > 1 else []
            content += ''.join('#define %s %s_u%d_%d\n' % (n, n, index, number) for n in renamed)
            content += '#include "%s"\n' % os.path.relpath(member, root)
            content += ''.join('#undef %s\n' % n for n in renamed)
        old = None
        if os.path.exists(path):
            with open(path) as f:
                old = f.read()
        if old != content:
            with open(path, 'w') as f:
                f.write(content)
        written.append(path)
    # Batches of an earlier configuration that no longer exist.
    prefix = target + '_'
    for name in os.listdir(out_dir):
        path = os.path.join(out_dir, name)
        if name.startswith(prefix) and name[len(prefix):-4].isdigit() and path not in written:
            os.remove(path)
    for path in written + alone:
        print(path)


if __name__ == '__main__':
    main()
