/*
 * PCASP reference database (TCE_PCASP.FDB): the public-sector chart rules
 * per state and exercise year that the suite delivers with its tables.
 *
 * Dialect 3, created beforehand with DEFAULT CHARACTER SET WIN1252 (see
 * README.md, "Creating the databases by hand"). The tables come first, one block
 * each; the reference rows the module consults follow at the end.
 *
 * Codes are kept without full stops. Filters are SQL conditions with a
 * placeholder (the word CONTA between comment marks) where the account
 * column goes; they are compared and spliced as text, so they are VARCHAR
 * (no trailing blanks).
 */

/* ------------------------------------------------------------------ */
/* States and versions                                                  */
/* ------------------------------------------------------------------ */

-- Which of the standard (SP) tables a state uses, and the first exercise
-- in which it uses the PCASP (compared as text with the year).
CREATE TABLE ESTADOS_PCASP (
    UF                     CHAR(2) NOT NULL,
    NOME                   VARCHAR(60),
    UTILIZA_RECEITA_PADRAO CHAR(1),
    UTILIZA_DESPESA_PADRAO CHAR(1),
    UTILIZA_PLANO_PADRAO   CHAR(1),
    EXERC_INICIAL          VARCHAR(4),
    CONSTRAINT PK_ESTADOS_PCASP PRIMARY KEY (UF)
);

-- One row: the version of the accounting-event tables (NROVERSAO, shown as
-- 8.21.0.<n>) and of the event groups (NROVERSAOEVENTO).
CREATE TABLE VERSAO (
    NROVERSAOEVENTO INTEGER,
    NROVERSAO       INTEGER
);

/* ------------------------------------------------------------------ */
/* Account mapping of expense natures and revenue codes                 */
/* ------------------------------------------------------------------ */

-- Expense natures per state and year. CATEC: the nature's digits (the
-- state's sub-detail included); EMPENHO_DEBITO and EMPENHO_CREDITO: the
-- filters of the accounts a commitment posts to; CONTA_VARIACAO and
-- CONTA_COMPETEN: the accounts of the patrimonial variation and of the
-- competence. The rows of UF "ZZ" are the national list of the year, with
-- the code split into CATEGORIA ... DESDOBRO and TIPO "A" (analytic) or
-- "S" (synthetic).
CREATE TABLE TABCATEC (
    CATEC           VARCHAR(16) NOT NULL,
    UF              CHAR(2) NOT NULL,
    ANO             VARCHAR(4) NOT NULL,
    DESCRICAO       VARCHAR(250),
    CATEGORIA       VARCHAR(1),
    GRUPO           VARCHAR(1),
    MODALIDADE      VARCHAR(2),
    ELEMENTO        VARCHAR(2),
    DESDOBRO        VARCHAR(2),
    TIPO            VARCHAR(1),
    EMPENHO_DEBITO  VARCHAR(1000),
    EMPENHO_CREDITO VARCHAR(1000),
    CONTA_VARIACAO  VARCHAR(21),
    CONTA_COMPETEN  VARCHAR(21),
    CONSTRAINT PK_TABCATEC PRIMARY KEY (CATEC, UF, ANO)
);

-- Revenue codes per state and year (CODRE: the digits, cut to the state's
-- length) with the filters and accounts of their patrimonial entries.
CREATE TABLE TABRECEITA (
    CODRE           VARCHAR(16) NOT NULL,
    UF              CHAR(2) NOT NULL,
    ANO             VARCHAR(4) NOT NULL,
    DESCRICAO       VARCHAR(250),
    FILTRO_VARIACAO VARCHAR(1000),
    FILTRO_COMPETEN VARCHAR(1000),
    CONTA_VARIACAO  VARCHAR(21),
    CONTA_COMPETEN  VARCHAR(21),
    CONSTRAINT PK_TABRECEITA PRIMARY KEY (CODRE, UF, ANO)
);

-- The funding sources (or application groups) a revenue code may use in
-- an exercise (MG and GO). FONTE_ORIGEM "S" marks rows kept only as the
-- origin of a conversion.
CREATE TABLE TABRECEITA_FONTE (
    CODRE        VARCHAR(30) NOT NULL,
    EXERCICIO    VARCHAR(4) NOT NULL,
    UF           CHAR(2) NOT NULL,
    FONTE_ORIGEM CHAR(1),
    FRG          VARCHAR(3),
    FRC          VARCHAR(4),
    FONINDUSO    VARCHAR(1),
    FONGRUPO     VARCHAR(3),
    FONCODIGO    VARCHAR(4),
    FONRO        VARCHAR(10),
    FONTE_STN    VARCHAR(20),
    VINGRUPO     VARCHAR(3),
    VINCODIGO    VARCHAR(3)
);

/* ------------------------------------------------------------------ */
/* Accounting events                                                    */
/* ------------------------------------------------------------------ */

-- The lines of the accounting events: each event (EVENTO, such as
-- 8.13-22) has groups of lines, each line an account and its side.
-- CONTA is compared exactly, hence VARCHAR.
CREATE TABLE GRUPO (
    EVENTO VARCHAR(10) NOT NULL,
    GRUPO  INTEGER NOT NULL,
    CONTA  VARCHAR(21) NOT NULL,
    D_C    CHAR(1),
    ANO    VARCHAR(4) NOT NULL,
    UF     CHAR(2) NOT NULL
);

CREATE INDEX IX_GRUPO_EVENTO ON GRUPO (EVENTO, ANO, UF);

/* ------------------------------------------------------------------ */
/* Auxiliary files                                                      */
/* ------------------------------------------------------------------ */

-- Small files kept for the suite's modules, by upper-case name.
CREATE TABLE ARQ_AUX (
    CODIGO  INTEGER NOT NULL,
    NOMEARQ VARCHAR(100) NOT NULL,
    DADOS   BLOB SUB_TYPE BINARY,
    CONSTRAINT PK_ARQ_AUX PRIMARY KEY (CODIGO),
    CONSTRAINT UNQ1_ARQ_AUX UNIQUE (NOMEARQ)
);

COMMIT;

/* ================================================================== */
/* Reference rows                                                       */
/* ================================================================== */

/* States: Zodevor keeps its own chart, revenue and expense tables since
   2014; São Paulo's are the standard ones. */
INSERT INTO ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,
                           UTILIZA_PLANO_PADRAO, EXERC_INICIAL)
    VALUES ('RR', 'ZODEVOR', 'N', 'N', 'N', '2014');
INSERT INTO ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,
                           UTILIZA_PLANO_PADRAO, EXERC_INICIAL)
    VALUES ('SP', 'SÃO PAULO', 'S', 'S', 'S', '2014');

/* The states whose courts have current-account catalogues of their own keep
   their own chart (GO's court reads the standard chart's catalogue). */
INSERT INTO ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,
                           UTILIZA_PLANO_PADRAO, EXERC_INICIAL)
    VALUES ('AC', 'ACRE', 'N', 'N', 'N', '2014');
INSERT INTO ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,
                           UTILIZA_PLANO_PADRAO, EXERC_INICIAL)
    VALUES ('AM', 'AMAZONAS', 'N', 'N', 'N', '2014');
INSERT INTO ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,
                           UTILIZA_PLANO_PADRAO, EXERC_INICIAL)
    VALUES ('BA', 'BAHIA', 'N', 'N', 'N', '2014');
INSERT INTO ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,
                           UTILIZA_PLANO_PADRAO, EXERC_INICIAL)
    VALUES ('GO', 'GOIÁS', 'N', 'N', 'N', '2014');
INSERT INTO ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,
                           UTILIZA_PLANO_PADRAO, EXERC_INICIAL)
    VALUES ('MG', 'MINAS GERAIS', 'N', 'N', 'N', '2014');
INSERT INTO ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,
                           UTILIZA_PLANO_PADRAO, EXERC_INICIAL)
    VALUES ('MT', 'MATO GROSSO', 'N', 'N', 'N', '2014');
INSERT INTO ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,
                           UTILIZA_PLANO_PADRAO, EXERC_INICIAL)
    VALUES ('PA', 'PARÁ', 'N', 'N', 'N', '2014');
INSERT INTO ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,
                           UTILIZA_PLANO_PADRAO, EXERC_INICIAL)
    VALUES ('PB', 'PARAÍBA', 'N', 'N', 'N', '2014');
INSERT INTO ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,
                           UTILIZA_PLANO_PADRAO, EXERC_INICIAL)
    VALUES ('PE', 'PERNAMBUCO', 'N', 'N', 'N', '2014');
INSERT INTO ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,
                           UTILIZA_PLANO_PADRAO, EXERC_INICIAL)
    VALUES ('PI', 'PIAUÍ', 'N', 'N', 'N', '2014');
INSERT INTO ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,
                           UTILIZA_PLANO_PADRAO, EXERC_INICIAL)
    VALUES ('PR', 'PARANÁ', 'N', 'N', 'N', '2014');
INSERT INTO ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,
                           UTILIZA_PLANO_PADRAO, EXERC_INICIAL)
    VALUES ('RO', 'RONDÔNIA', 'N', 'N', 'N', '2014');
INSERT INTO ESTADOS_PCASP (UF, NOME, UTILIZA_RECEITA_PADRAO, UTILIZA_DESPESA_PADRAO,
                           UTILIZA_PLANO_PADRAO, EXERC_INICIAL)
    VALUES ('SE', 'SERGIPE', 'N', 'N', 'N', '2014');

INSERT INTO VERSAO (NROVERSAOEVENTO, NROVERSAO) VALUES (2650, 2650);

/* National expense natures of 2023 (UF "ZZ"): the elements and the
   sub-elements the sample exercise uses. */
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO)
    VALUES ('319011', 'ZZ', '2023', 'VENCIMENTOS E VANTAGENS FIXAS - PESSOAL CIVIL', '3', '1', '90', '11', '', 'S');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO)
    VALUES ('31901101', 'ZZ', '2023', 'VENCIMENTO E SALÁRIOS', '3', '1', '90', '11', '01', 'A');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO)
    VALUES ('339014', 'ZZ', '2023', 'DIÁRIAS - PESSOAL CIVIL', '3', '3', '90', '14', '', 'S');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO)
    VALUES ('33901401', 'ZZ', '2023', 'DIÁRIAS NO PAÍS', '3', '3', '90', '14', '01', 'A');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO)
    VALUES ('339030', 'ZZ', '2023', 'MATERIAL DE CONSUMO', '3', '3', '90', '30', '', 'S');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO)
    VALUES ('33903001', 'ZZ', '2023', 'COMBUSTÍVEIS E LUBRIFICANTES AUTOMOTIVOS', '3', '3', '90', '30', '01', 'A');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO)
    VALUES ('33903007', 'ZZ', '2023', 'GÊNEROS DE ALIMENTAÇÃO', '3', '3', '90', '30', '07', 'A');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO)
    VALUES ('33903016', 'ZZ', '2023', 'MATERIAL DE EXPEDIENTE', '3', '3', '90', '30', '16', 'A');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO)
    VALUES ('339039', 'ZZ', '2023', 'OUTROS SERVIÇOS DE TERCEIROS - PESSOA JURÍDICA', '3', '3', '90', '39', '', 'S');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO)
    VALUES ('33903905', 'ZZ', '2023', 'SERVIÇOS TÉCNICOS PROFISSIONAIS', '3', '3', '90', '39', '05', 'A');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO)
    VALUES ('339036', 'ZZ', '2023', 'OUTROS SERVIÇOS DE TERCEIROS - PESSOA FÍSICA', '3', '3', '90', '36', '', 'S');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO)
    VALUES ('33903615', 'ZZ', '2023', 'LOCAÇÃO DE IMÓVEIS', '3', '3', '90', '36', '15', 'A');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO)
    VALUES ('449051', 'ZZ', '2023', 'OBRAS E INSTALAÇÕES', '4', '4', '90', '51', '', 'S');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO)
    VALUES ('44905191', 'ZZ', '2023', 'OBRAS EM ANDAMENTO', '4', '4', '90', '51', '91', 'A');

/* Zodevor's natures of 2023: the accounts a commitment posts to (digits
   followed by the state's sub-detail "00"). */
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, EMPENHO_DEBITO, EMPENHO_CREDITO, CONTA_VARIACAO, CONTA_COMPETEN)
    VALUES ('3190110100', 'RR', '2023', 'VENCIMENTO E SALÁRIOS',
            '/*CONTA*/ LIKE ''622110000%''', '/*CONTA*/ LIKE ''622130100%''', '311110100', '211110100');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, EMPENHO_DEBITO, EMPENHO_CREDITO, CONTA_VARIACAO, CONTA_COMPETEN)
    VALUES ('3390140100', 'RR', '2023', 'DIÁRIAS NO PAÍS',
            '/*CONTA*/ LIKE ''622110000%''', '/*CONTA*/ LIKE ''622130100%''', '332110100', '213110100');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, EMPENHO_DEBITO, EMPENHO_CREDITO, CONTA_VARIACAO, CONTA_COMPETEN)
    VALUES ('3390300100', 'RR', '2023', 'COMBUSTÍVEIS E LUBRIFICANTES AUTOMOTIVOS',
            '/*CONTA*/ LIKE ''622110000%''', '/*CONTA*/ LIKE ''622130100%''', '331110100', '213110100');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, EMPENHO_DEBITO, EMPENHO_CREDITO, CONTA_VARIACAO, CONTA_COMPETEN)
    VALUES ('3390300700', 'RR', '2023', 'GÊNEROS DE ALIMENTAÇÃO',
            '/*CONTA*/ LIKE ''622110000%''', '/*CONTA*/ LIKE ''622130100%''', '331110100', '213110100');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, EMPENHO_DEBITO, EMPENHO_CREDITO, CONTA_VARIACAO, CONTA_COMPETEN)
    VALUES ('3390301600', 'RR', '2023', 'MATERIAL DE EXPEDIENTE',
            '/*CONTA*/ LIKE ''622110000%''', '/*CONTA*/ LIKE ''622130100%''', '331110100', '213110100');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, EMPENHO_DEBITO, EMPENHO_CREDITO, CONTA_VARIACAO, CONTA_COMPETEN)
    VALUES ('3390390500', 'RR', '2023', 'SERVIÇOS TÉCNICOS PROFISSIONAIS',
            '/*CONTA*/ LIKE ''622110000%''', '/*CONTA*/ LIKE ''622130100%''', '332310100', '213110100');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, EMPENHO_DEBITO, EMPENHO_CREDITO, CONTA_VARIACAO, CONTA_COMPETEN)
    VALUES ('3390361500', 'RR', '2023', 'LOCAÇÃO DE IMÓVEIS',
            '/*CONTA*/ LIKE ''622110000%''', '/*CONTA*/ LIKE ''622130100%''', '332310100', '213110100');
INSERT INTO TABCATEC (CATEC, UF, ANO, DESCRICAO, EMPENHO_DEBITO, EMPENHO_CREDITO, CONTA_VARIACAO, CONTA_COMPETEN)
    VALUES ('4490519100', 'RR', '2023', 'OBRAS EM ANDAMENTO',
            '/*CONTA*/ LIKE ''622110000%''', '/*CONTA*/ LIKE ''622130100%''', '123110100', '213110100');

/* Zodevor's revenue codes of 2023 (eight digits). */
INSERT INTO TABRECEITA (CODRE, UF, ANO, DESCRICAO, FILTRO_VARIACAO, FILTRO_COMPETEN, CONTA_VARIACAO, CONTA_COMPETEN)
    VALUES ('11180111', 'RR', '2023', 'IPTU - PRINCIPAL',
            '/*CONTA*/ LIKE ''4112%''', '/*CONTA*/ LIKE ''1121%''', '411210100', '112110100');
INSERT INTO TABRECEITA (CODRE, UF, ANO, DESCRICAO, FILTRO_VARIACAO, FILTRO_COMPETEN, CONTA_VARIACAO, CONTA_COMPETEN)
    VALUES ('11180231', 'RR', '2023', 'ISS - PRINCIPAL',
            '/*CONTA*/ LIKE ''4113%''', '/*CONTA*/ LIKE ''1121%''', '411310100', '112110100');
INSERT INTO TABRECEITA (CODRE, UF, ANO, DESCRICAO, FILTRO_VARIACAO, FILTRO_COMPETEN, CONTA_VARIACAO, CONTA_COMPETEN)
    VALUES ('11130311', 'RR', '2023', 'IRRF - TRABALHO - PRINCIPAL',
            '/*CONTA*/ LIKE ''4113%''', '', '411310100', '');
INSERT INTO TABRECEITA (CODRE, UF, ANO, DESCRICAO, FILTRO_VARIACAO, FILTRO_COMPETEN, CONTA_VARIACAO, CONTA_COMPETEN)
    VALUES ('17180121', 'RR', '2023', 'COTA-PARTE DO FPM - COTA MENSAL - PRINCIPAL',
            '/*CONTA*/ LIKE ''4521%''', '', '452100000', '');

/* Event 8.13-22 (closing of the restos a pagar liabilities) of Zodevor in
   2022, read for the counterpart accounts of 2023. */
INSERT INTO GRUPO (EVENTO, GRUPO, CONTA, D_C, ANO, UF) VALUES ('8.13-22', 1, '213110100', 'D', '2022', 'RR');
INSERT INTO GRUPO (EVENTO, GRUPO, CONTA, D_C, ANO, UF) VALUES ('8.13-22', 1, '632100000', 'C', '2022', 'RR');
INSERT INTO GRUPO (EVENTO, GRUPO, CONTA, D_C, ANO, UF) VALUES ('8.13-22', 2, '211110100', 'D', '2022', 'RR');
INSERT INTO GRUPO (EVENTO, GRUPO, CONTA, D_C, ANO, UF) VALUES ('8.13-22', 2, '632100000', 'C', '2022', 'RR');

COMMIT;
