// The rules the page's scripts, their tools and their unit tests are held
// to (run by the web group's tests: eslint --max-warnings 0). Core rules
// only, so that the config needs no package beside ESLint itself; names
// that are not defined are TypeScript's to find (tsc --noEmit, site/tsconfig.json).
const mistakes = {
  'no-constant-condition': 'error', 'no-dupe-keys': 'error', 'no-duplicate-case': 'error', 'no-fallthrough': 'error',
  'no-self-assign': 'error', 'no-self-compare': 'error', 'no-unreachable': 'error', 'no-unsafe-finally': 'error',
  'no-unused-vars': ['error', { caughtErrors: 'none' }], 'no-unused-expressions': ['error', { allowTernary: true }],
  'no-use-before-define': ['error', { functions: false, classes: false }], 'no-loss-of-precision': 'error',
  'no-empty': ['error', { allowEmptyCatch: false }], 'no-sparse-arrays': 'error', 'no-cond-assign': 'error',
  'no-dupe-class-members': 'error', 'no-unmodified-loop-condition': 'error', 'require-atomic-updates': 'off',
  'no-promise-executor-return': 'off', 'array-callback-return': 'error', 'no-async-promise-executor': 'error',
};
const style = {
  eqeqeq: 'error', 'no-var': 'error', 'prefer-const': 'error', 'no-shadow': 'error', 'no-param-reassign': 'error',
  'no-implicit-globals': 'error', 'no-eval': 'error', 'no-new-func': 'error', 'max-depth': ['error', 3],
  'max-len': ['error', { code: 125, ignoreStrings: true, ignoreTemplateLiterals: true, ignoreComments: true }],
  'max-params': ['error', 5],
};

export default [
  {
    files: ['site/src/**/*.js', 'site/tools/**/*.cjs', 'site/*.cjs', 'tests/web/unit/**/*.mjs'],
    languageOptions: { ecmaVersion: 2022 },
    rules: { ...mistakes, ...style },
  },
  {
    files: ['site/src/**/*.js'],
    languageOptions: { sourceType: 'module' },
    // Short functions with self-explaining names, as in the layer.
    rules: { 'max-lines-per-function': ['error', { max: 40, skipBlankLines: true, skipComments: true }] },
  },
  { files: ['site/tools/**/*.cjs', 'site/*.cjs'], languageOptions: { sourceType: 'commonjs' } },
  { files: ['tests/web/unit/**/*.mjs'], languageOptions: { sourceType: 'module' } },
];
